#pragma once
// One chapter's grid on the level-select screen: its title and a thumbnail per page, laid out
// in rows of `columns` cells over the grid's own rectangle (rows shrink to fit when a chapter
// has many pages).
//
// Unlocking: walking the pages in order, each passed page (the store holds exactly 1 under its
// "_IsPlayed" key) shows its picture and rewards and may be played; the walk stops at the first
// page not passed, which also shows its picture and may be played when at least one page before
// it was passed. A chapter whose first page is not passed shows every page locked, and pages
// after the first unpassed one stay locked even when they were passed.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Text;
class ToggleGroup;
class LevelSelectThumbnailHandler;
struct Chapter;

class LevelSelectGridHandler final : public Component {
    FOLIO_TYPE(LevelSelectGridHandler)
public:
    TemplateHandle thumbnailTemplate;
    Ref<Text> chapterNameText;
    const Chapter* chapter = nullptr;
    std::vector<Ref<LevelSelectThumbnailHandler>> thumbnails;
    int columns = 4;
    Vector2 cellSize{400, 290};  // reference pixels, the largest a cell is drawn
    Vector2 spacing{40, 40};

    void SetChapter(const Chapter* ch);
    void PopulateGrid();
    void UpdateLevelThumbnails();
    void SetToggleGroup(ToggleGroup* group);

private:
    void PlaceCell(GameObject& cell, int index, int count) const;
};

}  // namespace folio
