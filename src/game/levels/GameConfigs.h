#pragma once
// The chapter and page plan of the game, read from the text resource "game_configs".
//
// Pages are the levels; a page's `name` is also the name of its scene and the prefix of its
// saved keys. The order of chapters, and of pages within them, is the play order. The loaded
// tree is shared by every reader and never changes after loading, so pointers into it stay
// valid for the whole run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

struct Chapter;

struct Page {
    std::string name;         // scene name and save-key prefix
    std::string displayName;  // title shown to the player
    std::string thumbnail;    // sprite resource shown in the level select
    // The owning chapter, set after loading for the pages of a prepared tree; never in the file.
    const Chapter* chapter = nullptr;
    int minTime = 0;         // seconds: the time step of the star rating
    int minPortalCount = 0;  // the most portals that still earn the portal trophy
};

struct Chapter {
    std::string name;  // an empty title hides the chapter from the level select
    std::vector<Page> pages;
};

class GameConfigs {
public:
    // Every "%" is replaced by the page number in the display names the file leaves empty.
    std::string pageDisplayNameFormat;
    std::vector<Chapter> chapters;

    // The game's configuration, loaded from "game_configs" on the first read and the same tree
    // from then on. A broken configuration logs "Game configuration issue. Exiting." and asks
    // the application to quit with exit code -1; the read then gives null, and a later read
    // tries again (the application is leaving anyway).
    static const GameConfigs* Instance();

    // Reads the resource "game_configs" from the asset root into a new, prepared tree. On
    // failure it logs and quits as above and returns null.
    static std::unique_ptr<GameConfigs> Load();
    // Same, from JSON text: field names are the keys, unknown keys are ignored, an absent
    // `displayName` or string reads as empty, an absent number as 0, an absent list as empty.
    // Broken, with a warning naming the file and the place: a page without a name, a negative
    // `minTime` (or one of more than a day) or `minPortalCount`.
    static std::unique_ptr<GameConfigs> Parse(std::string_view jsonText);

    GameConfigs() = default;
    // Pages point back at their chapters: a copy would point into the original.
    GameConfigs(const GameConfigs&) = delete;
    GameConfigs& operator=(const GameConfigs&) = delete;

    // The first page in play order named exactly `pageID` (case-sensitive); null if none.
    const Page* GetPage(std::string_view pageID) const;
    // The page after the first page named `currentPageID`, across chapter boundaries; null
    // after the very last page or for a name that is no page.
    const Page* GetNextPage(std::string_view currentPageID) const;

private:
    // Links pages to their chapters and numbers the unnamed ones, counting across chapters.
    void Prepare();
};

}  // namespace folio
