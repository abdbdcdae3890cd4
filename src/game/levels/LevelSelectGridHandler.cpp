/*
 * Builds one chapter's thumbnails and works out which of them may be played. SetChapter stores the
 * chapter, PopulateGrid makes and places a cell for each page, and UpdateLevelThumbnails then
 * walks the thumbnails in that same order. The thumbnails list links these steps: SetToggleGroup
 * reaches just the ones already in it, so it has to be called after SetChapter.
 */
#include "levels/LevelSelectGridHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/GameConfigs.h"
#include "levels/LevelSelectThumbnailHandler.h"
#include "levels/SaveData.h"

#include <algorithm>
#include <cmath>

namespace folio {

FOLIO_REGISTER(LevelSelectGridHandler) {
    type.Field("thumbnailTemplate", &LevelSelectGridHandler::thumbnailTemplate);
    type.Field("chapterNameText", &LevelSelectGridHandler::chapterNameText);
    type.Field("thumbnails", &LevelSelectGridHandler::thumbnails);
    type.Field("columns", &LevelSelectGridHandler::columns);
    type.Field("cellSize", &LevelSelectGridHandler::cellSize);
    type.Field("spacing", &LevelSelectGridHandler::spacing);
}

void LevelSelectGridHandler::SetChapter(const Chapter* ch) {
    chapter = ch;
    if (chapterNameText && chapter) chapterNameText->text = chapter->name;
    PopulateGrid();
    UpdateLevelThumbnails();
}

void LevelSelectGridHandler::PopulateGrid() {
    if (!chapter || !thumbnailTemplate) return;
    const int count = static_cast<int>(chapter->pages.size());
    for (int i = 0; i < count; ++i) {
        GameObject* cell = Instantiate(thumbnailTemplate, {}, Quaternion::identity(), transform());
        if (!cell) return;
        PlaceCell(*cell, i, count);
        LevelSelectThumbnailHandler* handler = cell->GetComponentInChildren<LevelSelectThumbnailHandler>(true);
        if (!handler) continue;
        // The handler keeps a pointer into the chapter's page list, so the loaded plan has to
        // outlive the thumbnail.
        handler->SetPage(&chapter->pages[static_cast<size_t>(i)]);
        thumbnails.emplace_back(handler);
    }
}

void LevelSelectGridHandler::PlaceCell(GameObject& cell, int index, int count) const {
    RectTransform* rect = cell.GetComponent<RectTransform>();
    const RectTransform* area = GetComponent<RectTransform>();
    if (!rect) return;
    // At least one column, even if columns is 0, keeps the divisions below valid. The row count
    // rounds up: 6 pages in 4 columns take 2 rows.
    const int cols = std::max(1, std::min(columns, count));
    const int rows = (count + cols - 1) / cols;
    // Rows share the grid's height; cells keep their proportions as they shrink (the template
    // anchors its parts to the cell's edges).
    const float height = area ? area->sizeDelta.y : rows * (cellSize.y + spacing.y);
    // The height left for one cell once the gaps are taken out: a grid 620 high with 3 rows and
    // gaps of 40 gives (620 - 80) / 3 = 180, a scale of about 0.62 for a cell 290 high. The upper
    // bound of 1 keeps cells from growing past cellSize.
    const float fit = (height - (rows - 1) * spacing.y) / rows;
    const float scale = std::clamp(fit / cellSize.y, 0.1f, 1.0f);
    const Vector2 cellDrawn{cellSize.x * scale, cellSize.y * scale};
    const int row = index / cols, col = index % cols;
    // A short last row is centred by its own width. With 6 pages in 4 columns, the last 2 cells,
    // 400 wide with a gap of 40, span 840 and sit at x -220 and 220.
    const int inRow = std::min(cols, count - row * cols);
    const float rowWidth = inRow * cellDrawn.x + (inRow - 1) * spacing.x;
    const float gridHeight = rows * cellDrawn.y + (rows - 1) * spacing.y;
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = cellDrawn;
    // Measured from the grid's centre to the cell's centre, as anchors and pivot are both in the
    // middle. The y value falls as the row grows, which puts row 0 on top.
    rect->anchoredPosition = {-rowWidth / 2 + cellDrawn.x / 2 + col * (cellDrawn.x + spacing.x),
                              gridHeight / 2 - cellDrawn.y / 2 - row * (cellDrawn.y + spacing.y)};
}

void LevelSelectGridHandler::UpdateLevelThumbnails() {
    const SaveData& save = SaveData::Instance();
    bool anyPassed = false;
    LevelSelectThumbnailHandler* stop = nullptr;
    for (const Ref<LevelSelectThumbnailHandler>& ref : thumbnails) {
        LevelSelectThumbnailHandler* thumb = ref.get();
        if (!thumb || !thumb->page) continue;
        // Set before the test, so after a break it is the first page not passed. When all were
        // passed it is the last one, and the step after the loop repeats what was already done to
        // it.
        stop = thumb;
        if (PlayerPrefs::GetInt(thumb->page->name + "_IsPlayed") != 1) break;
        thumb->SetImage(thumb->page->thumbnail);
        thumb->MarkAsUnlocked();
        thumb->ShowRewards(save.GetLevelData(thumb->page->name));
        anyPassed = true;
    }
    if (anyPassed && stop) {
        stop->SetImage(stop->page->thumbnail);
        stop->MarkAsUnlocked();
    }
}

void LevelSelectGridHandler::SetToggleGroup(ToggleGroup* group) {
    for (const Ref<LevelSelectThumbnailHandler>& thumb : thumbnails)
        if (thumb) thumb->SetToggleGroup(group);
}

}  // namespace folio
