/*
 * Fills the level-select screen from the plan and keeps the chosen page, the buttons and the
 * scroller in step. Start gives chapters to grids, removes unused slots and subscribes to the
 * thumbnails. Toggling a thumbnail then sets currentPageSelection, whose name OnPlay hands to the
 * transition. Update handles going back and lets FollowSelection scroll to the chapter of a newly
 * selected item. A grid's index in chapters is also its page number in the scroller.
 */
#include "levels/LevelSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScreen.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "levels/GameConfigs.h"
#include "levels/LevelSelectGridHandler.h"
#include "levels/LevelSelectThumbnailHandler.h"
#include "levels/TransitionPoint.h"

namespace folio {

FOLIO_REGISTER(LevelSelector) {
    type.Field("chapters", &LevelSelector::chapters);
    type.Field("prevButton", &LevelSelector::prevButton);
    type.Field("nextButton", &LevelSelector::nextButton);
    type.Field("playButton", &LevelSelector::playButton);
    type.Field("backButton", &LevelSelector::backButton);
    type.Field("transition", &LevelSelector::transition);
    type.Field("scroller", &LevelSelector::scroller);
    type.Operation("OnSnapChanged", &LevelSelector::OnSnapChanged);
    type.Operation("OnPlay", &LevelSelector::OnPlay);
}

void LevelSelector::Start() {
    if (prevButton) prevButton->interactable = false;
    const GameConfigs* plan = GameConfigs::Instance();
    ToggleGroup* group = GetComponent<ToggleGroup>();
    size_t index = 0;
    if (plan) {
        for (const Chapter& chapter : plan->chapters) {
            // A hidden chapter uses up no grid: the titles "One", "" and "Two" fill grids 0 and 1.
            if (chapter.name.empty()) continue;
            if (index >= chapters.size()) break;
            if (!firstPage && !chapter.pages.empty()) firstPage = &chapter.pages.front();
            if (LevelSelectGridHandler* grid = chapters[index].get()) {
                grid->SetChapter(&chapter);
                grid->SetToggleGroup(group);
            }
            ++index;
        }
    }
    m_shownChapters = static_cast<int>(index);
    // Grids left without a chapter go together with their parent, so the whole slot is removed and
    // not just the grid in it.
    for (size_t i = index; i < chapters.size(); ++i)
        if (LevelSelectGridHandler* grid = chapters[i].get())
            if (Transform* slot = grid->transform()->parent()) Destroy(slot->gameObject());
    // Has to follow the SetChapter calls, which create the thumbnails to subscribe to.
    std::vector<LevelSelectThumbnailHandler*> thumbs;
    gameObject()->GetComponentsInChildren<LevelSelectThumbnailHandler>(thumbs, true);
    for (LevelSelectThumbnailHandler* thumb : thumbs)
        thumb->OnToggleSelection.AddListener(
            [this](const Page* page, bool unlocked) { OnSelectionChange(page, unlocked); });
    // Until a thumbnail is toggled, OnPlay leads to the first page of the first shown chapter that
    // has pages.
    currentPageSelection = firstPage;
}

void LevelSelector::OnSelectionChange(const Page* page, bool unlocked) {
    currentPageSelection = page;
    if (playButton) playButton->interactable = unlocked;
}

void LevelSelector::OnSnapChanged(int index) {
    const GameConfigs* plan = GameConfigs::Instance();
    const int all = plan ? static_cast<int>(plan->chapters.size()) : 0;
    if (prevButton) prevButton->interactable = index > 0;
    // The count takes in hidden chapters too. With 5 chapters in the plan, one of them hidden, the
    // shown ones are 0 to 3 and the next button is on for 0 to 2. Without a plan it is off.
    if (nextButton) nextButton->interactable = index < all - 2;
}

void LevelSelector::OnPlay() {
    if (!transition || !currentPageSelection) return;
    transition->newSceneName = currentPageSelection->name;
    transition->Transition();
}

void LevelSelector::Update() {
    // The pad's B goes back as on every other screen (the focus screen leaves it to this one).
    if ((Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::B)) && backButton)
        backButton->Click();
    FollowSelection();
}

void LevelSelector::FollowSelection() {
    const FocusScreen* screen = FocusScreen::Top();
    const Selectable* selected = screen ? screen->selected() : nullptr;
    // Only a new selection moves the scroller: a drag to another chapter is left alone.
    if (!selected || !scroller || selected == m_lastSelected.get()) return;
    // Remembered before the search, so an item outside the grids counts as well: moving from it
    // back to the same thumbnail scrolls again.
    m_lastSelected = const_cast<Selectable*>(selected);
    for (int i = 0; i < m_shownChapters && i < static_cast<int>(chapters.size()); ++i) {
        const LevelSelectGridHandler* grid = chapters[static_cast<size_t>(i)].get();
        if (!grid) continue;
        // Climbs from the selected item towards the root; meeting a grid's transform on the way
        // means the item lies in that chapter.
        for (const Transform* t = selected->transform(); t; t = t->parent())
            if (t == grid->transform()) {
                if (scroller->page() != i) scroller->SetPage(i);
                return;
            }
    }
}

}  // namespace folio
