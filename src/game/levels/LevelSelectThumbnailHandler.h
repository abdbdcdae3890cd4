#pragma once
// One page's thumbnail on the level-select screen: its title, its picture once the page is
// reached, and its stars and portal trophy once it is passed. The thumbnail's toggle (bound to
// OnToggle) reports the page and whether it may be played, on and off alike.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class Image;
class ToggleGroup;
struct LevelData;
struct Page;

class LevelSelectThumbnailHandler final : public Component {
    FOLIO_TYPE(LevelSelectThumbnailHandler)
public:
    Event<const Page*, bool> OnToggleSelection;
    const Page* page = nullptr;
    bool unlocked = false;
    Ref<GameObject> rewards;
    std::vector<Ref<GameObject>> stars;  // the star pictures, first to third
    Ref<Image> portalTrophy;
    // What a page not yet reached shows over its picture (a padlock); hidden once unlocked.
    Ref<GameObject> lockedLook;

    // The page shown; the first text under the thumbnail becomes its display name.
    void SetPage(const Page* shown);
    const Page* GetPage() const { return page; }
    // The first image under the thumbnail (not the thumbnail's own) shows the sprite frame.
    void SetImage(const std::string& sprite);
    void MarkAsUnlocked();
    // Shows the rewards group, then the stars and, at full alpha, the trophy the record earned.
    void ShowRewards(const LevelData* levelData);
    // Puts the thumbnail's toggle into `group`.
    void SetToggleGroup(ToggleGroup* group);
    void OnToggle(bool status);
};

}  // namespace folio
