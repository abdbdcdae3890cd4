/*
 * Dresses one thumbnail as its grid directs and passes its toggles on to listeners. The title and
 * picture are found by searching below the thumbnail, while rewards, trophy and lock are given as
 * references. The state only moves one way: nothing here hides a reward or locks the thumbnail
 * again.
 */
#include "levels/LevelSelectThumbnailHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "levels/GameConfigs.h"
#include "levels/SaveData.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(LevelSelectThumbnailHandler) {
    type.Field("unlocked", &LevelSelectThumbnailHandler::unlocked);
    type.Field("rewards", &LevelSelectThumbnailHandler::rewards);
    type.Field("stars", &LevelSelectThumbnailHandler::stars);
    type.Field("portalTrophy", &LevelSelectThumbnailHandler::portalTrophy);
    type.Field("lockedLook", &LevelSelectThumbnailHandler::lockedLook);
    type.Operation("OnToggle", &LevelSelectThumbnailHandler::OnToggle);
    type.Operation("MarkAsUnlocked", &LevelSelectThumbnailHandler::MarkAsUnlocked);
}

namespace {

template <typename T>
T* FirstUnder(const GameObject& root) {
    std::vector<T*> all;
    root.GetComponentsInChildren<T>(all, true);
    // The search can also return a component on the root, such as the thumbnail's own image, which
    // must not be taken for the picture.
    for (T* found : all)
        if (found->gameObject() != &root) return found;
    return nullptr;
}

}  // namespace

void LevelSelectThumbnailHandler::SetPage(const Page* shown) {
    page = shown;
    if (Text* title = FirstUnder<Text>(*gameObject()); title && page) title->text = page->displayName;
}

void LevelSelectThumbnailHandler::SetImage(const std::string& sprite) {
    if (Image* picture = FirstUnder<Image>(*gameObject())) {
        picture->sprite = sprite;
        picture->color = Color::white();
    }
}

void LevelSelectThumbnailHandler::MarkAsUnlocked() {
    unlocked = true;
    if (lockedLook) lockedLook->SetActive(false);
}

void LevelSelectThumbnailHandler::ShowRewards(const LevelData* levelData) {
    if (rewards) rewards->SetActive(true);
    // Without a record the rewards group is still shown, but no star or trophy is lit.
    if (!levelData) return;
    // Limits the stored count to the stars present: with 3 of them, 5 lights 3 and -1 lights none.
    const int shown = std::clamp(levelData->m_starCount, 0, static_cast<int>(stars.size()));
    for (int i = 0; i < shown; ++i)
        if (GameObject* star = stars[static_cast<size_t>(i)].get()) star->SetActive(true);
    if (levelData->m_hasPortalTrophy && portalTrophy) portalTrophy->color.a = 1;
}

void LevelSelectThumbnailHandler::SetToggleGroup(ToggleGroup* group) {
    if (Toggle* toggle = GetComponent<Toggle>()) toggle->SetGroup(group);
}

// The toggle's own state is dropped. The unlocked flag is read at the time of the toggle, so
// listeners get its current value.
void LevelSelectThumbnailHandler::OnToggle(bool) { OnToggleSelection.Invoke(page, unlocked); }

}  // namespace folio
