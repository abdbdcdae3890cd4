#pragma once
// The level-select screen: one grid per shown chapter (chapters named "" are hidden), side by
// side in a snapping scroller with previous and next buttons. Every thumbnail shares the
// screen's toggle group, so one page is selected at a time; the play button is interactable
// exactly when the selected page is unlocked, and starts it through the screen's exit. Escape
// (a phone's back key) clicks the back button. When keys or a pad move the selection onto a
// thumbnail of another chapter, the scroller follows it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Button;
class LevelSelectGridHandler;
class PageScroller;
class Selectable;
class TransitionPoint;
struct Page;

class LevelSelector final : public Component {
    FOLIO_TYPE(LevelSelector)
public:
    std::vector<Ref<LevelSelectGridHandler>> chapters;
    Ref<Button> prevButton, nextButton, playButton, backButton;
    Ref<TransitionPoint> transition;
    Ref<PageScroller> scroller;
    const Page* currentPageSelection = nullptr;
    const Page* firstPage = nullptr;

    void OnSelectionChange(const Page* page, bool unlocked);
    void OnSnapChanged(int index);
    void OnPlay();

    void Start() override;
    void Update() override;

private:
    void FollowSelection();
    int m_shownChapters = 0;
    Ref<Selectable> m_lastSelected;
};

}  // namespace folio
