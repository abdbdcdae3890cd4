// The level-select screen as the game opens it: which pages it unlocks and rewards for the
// saved progress, the chapters it shows, and choosing and starting a page with a finger, the
// mouse, the keys and a pad, frame by frame.

#include "levels/LevelSelector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScreen.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageScroller.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "levels/GameConfigs.h"
#include "levels/LevelSelectGridHandler.h"
#include "levels/LevelSelectThumbnailHandler.h"
#include "levels/LevelTemplate.h"
#include "levels/SaveData.h"
#include "levels/SceneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

// Loads the level-select scene into a fresh engine for each test, queues input as a device would
// send it, and runs frames of 1/60 s so the screen can react. The helpers find grids, thumbnails
// and buttons by their scene path, and the tests compare their state with the chapters and pages
// in GameConfigs. Saved progress has to be in place before Open, since the screen takes its locks
// and rewards from it as it opens. Preferences and the results table are shared by the whole run,
// so tests that depend on progress reset both through StoreResults.
constexpr float k_Frame = 1.0f / 60.0f;
constexpr const char* k_Canvas = "LevelSelect/SelectCanvas";
constexpr const char* k_Content = "LevelSelect/SelectCanvas/Scroller/Content";

// Chapters without a name are skipped, so an index into this list is the number in the scene's
// "Chapter0", "Chapter1" and so on, not an index into GameConfigs' own list. The pointers lead
// into the GameConfigs instance and stay good when the scene is loaded again.
std::vector<const Chapter*> ShownChapters() {
    std::vector<const Chapter*> shown;
    for (const Chapter& chapter : GameConfigs::Instance()->chapters)
        if (!chapter.name.empty()) shown.push_back(&chapter);
    return shown;
}

class LevelSelectTest : public ::testing::Test {
protected:
    LevelSelectTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        // The engine is a member, so it is already built when this body runs.
        InstallLevelTemplate(engine_);
    }
    ~LevelSelectTest() override { Log::SetConsoleEnabled(true); }

    // May be called more than once in a test. Look thumbnails and buttons up again afterwards,
    // since references taken earlier belong to the previous load of the scene.
    void Open() {
        engine_.scenes().LoadScene("LevelSelect");
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    void RunMove() {
        // The bound of 1200 frames, 20 s of engine time, keeps a move that does not end from
        // hanging the run; the caller's check of Active() then fails instead.
        for (int i = 0; i < 1200 && SceneController::Transitioning(); ++i) Frames(1);
    }
    // Only for a slot that is shown: Find returns null for a slot that was removed, and the result
    // is dereferenced here unchecked.
    static LevelSelectGridHandler& Grid(int chapter) {
        return *GameObject::Find(std::string(k_Content) + "/Chapter" + std::to_string(chapter) + "/Grid")
                    ->GetComponent<LevelSelectGridHandler>();
    }
    static LevelSelectThumbnailHandler& Thumb(int chapter, int page) {
        // A page number past the end of the grid throws from at() rather than reading beyond the
        // vector.
        return *Grid(chapter).thumbnails.at(static_cast<size_t>(page)).get();
    }
    static Button& CanvasButton(const char* name) {
        return *GameObject::Find(std::string(k_Canvas) + "/" + name)->GetComponent<Button>();
    }
    static Vector2 Middle(const GameObject& go) { return RectTransform::ScreenRectOf(go).center(); }
    void Tap(const GameObject& go) {
        // Taken once, so the finger lifts exactly where it went down even if the target moves in
        // between.
        const Vector2 at = Middle(go);
        // Press and release go into separate frames, so the interface sees the finger down before
        // it sees it lifted. The other input helpers keep the same order.
        engine_.input().QueueTouch(2, TouchPhase::Began, at);
        Frames(1);
        engine_.input().QueueTouch(2, TouchPhase::Ended, at);
        Frames(2);
    }
    void Click(const GameObject& go) {
        // The pointer rests on the target for a frame before the button goes down, as a real mouse
        // would.
        engine_.input().SetMousePosition(Middle(go));
        Frames(1);
        engine_.input().QueueKey(KeyCode::Mouse0, true);
        Frames(1);
        engine_.input().QueueKey(KeyCode::Mouse0, false);
        Frames(2);
    }
    void TapKey(KeyCode key) {
        engine_.input().QueueKey(key, true);
        Frames(1);
        engine_.input().QueueKey(key, false);
        Frames(2);
    }
    void TapPad(PadButton button) {
        engine_.input().QueuePadButton(button, true);
        Frames(1);
        engine_.input().QueuePadButton(button, false);
        Frames(2);
    }
    std::string Active() { return engine_.scenes().activeScene().name(); }
    // Null when no focus screen is open or nothing is selected. Tests compare the object itself
    // when they need one particular thumbnail, because thumbnails share the name "LevelThumbnail".
    static const GameObject* SelectedObject() {
        const FocusScreen* screen = FocusScreen::Top();
        return screen && screen->selected() ? screen->selected()->gameObject() : nullptr;
    }
    static std::string Selected() {
        const FocusScreen* screen = FocusScreen::Top();
        return screen && screen->selected() ? screen->selected()->gameObject()->name() : "";
    }

    Engine engine_;
};

// Results as the page-passed screen stores them, through the run's one results table (read
// once per run), every other page cleared.
void StoreResults(const std::vector<LevelData>& results) {
    PlayerPrefs::DeleteAll();
    SaveData& save = SaveData::Instance();
    // Clearing the preferences does not empty the table in memory, so each page is overwritten
    // with a blank record. The wanted results must follow, or the blanks would replace them.
    for (const Chapter& chapter : GameConfigs::Instance()->chapters)
        for (const Page& page : chapter.pages) save.Save(LevelData{page.name});
    for (const LevelData& result : results) save.Save(result);
}

// Time and portal count keep the defaults of LevelData; the thumbnails are checked for stars and
// trophy only.
LevelData PassedWith(const std::string& page, int stars, bool trophy) {
    LevelData d{page};
    d.m_isPlayed = true;
    d.m_starCount = stars;
    d.m_hasPortalTrophy = trophy;
    return d;
}

// What a player sees of one thumbnail.
struct Look {
    bool unlocked;
    int stars;  // -1: no rewards shown
    bool trophy;
};

// Expects a walk from the first page that unlocks passed pages until it meets one not passed,
// which is unlocked too, without rewards. With pages 0 and 2 passed, 0 and 1 open and the walk
// ends at 1, so page 2 stays locked despite its 3 stars. If page 0 is not passed, nothing opens,
// not even page 0.
TEST_F(LevelSelectTest, UnlocksEachPassedPageInOrderAndTheFirstOneAfterThem) {
    const Page& page0 = ShownChapters().front()->pages.at(0);
    const size_t count = ShownChapters().front()->pages.size();
    // The cases describe four thumbnails each; a shorter chapter would leave some of those looks
    // unchecked.
    ASSERT_GE(count, 4u);
    struct Passed {
        size_t page;
        int value;  // stored under _IsPlayed
        int stars;
        bool trophy;
    };
    struct Case {
        const char* name;
        std::vector<Passed> passed;
        std::vector<Look> first4;  // the chapter's first four pages; the rest locked unless said
    };
    const Look locked{false, -1, false};
    const Case cases[] = {
        {"FreshStore", {}, {locked, locked, locked, locked}},
        {"FirstTwoPassed",
         {{0, 1, 3, true}, {1, 1, 1, false}},
         {{true, 3, true}, {true, 1, false}, {true, -1, false}, locked}},
        {"AGapStopsTheWalk",
         {{0, 1, 2, false}, {2, 1, 3, true}},
         {{true, 2, false}, {true, -1, false}, locked, locked}},
        {"FirstPageNotPassed", {{1, 1, 3, true}}, {locked, locked, locked, locked}},
        {"OnlyExactlyOneCountsAsPassed", {{0, 2, 3, true}}, {locked, locked, locked, locked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<const Chapter*> chapters = ShownChapters();
        std::vector<LevelData> results;
        for (const Passed& p : c.passed)
            results.push_back(PassedWith(chapters.front()->pages.at(p.page).name, p.stars, p.trophy));
        // Has to come before the flags below, because it deletes all preferences. In the last case
        // the table says the page is played while the flag holds 2, so the expected lock shows
        // that the flag decides.
        StoreResults(results);
        // A flag another part of the game wrote directly, as the start screen does.
        for (const Passed& p : c.passed)
            PlayerPrefs::SetInt(chapters.front()->pages.at(p.page).name + "_IsPlayed", p.value);
        Open();
        ASSERT_EQ(Grid(0).thumbnails.size(), count);
        // Compares addresses: the thumbnail must point at the page inside GameConfigs, not at a
        // copy.
        EXPECT_EQ(Thumb(0, 0).GetPage(), &page0);
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const Look want = i < c.first4.size() ? c.first4[i] : locked;
            LevelSelectThumbnailHandler& thumb = Thumb(0, static_cast<int>(i));
            const Page& page = *thumb.GetPage();
            EXPECT_EQ(thumb.unlocked, want.unlocked);
            EXPECT_EQ(thumb.lockedLook->activeSelf(), !want.unlocked);
            const Image* picture = thumb.transform()->Find("Picture")->gameObject()->GetComponent<Image>();
            EXPECT_EQ(picture->sprite, want.unlocked ? page.thumbnail : "");
            EXPECT_EQ(thumb.rewards->activeSelf(), want.stars >= 0);
            // Also holds for hidden rewards: with stars at -1, s < -1 is false for all three, so
            // each star must be off as well.
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(thumb.stars[static_cast<size_t>(s)]->activeSelf(), s < want.stars) << "star " << s;
            // The trophy is told apart by its alpha, not by being active: fully opaque means won,
            // anything less means not won.
            EXPECT_EQ(thumb.portalTrophy->color.a == 1.0f, want.trophy);
            EXPECT_EQ(thumb.transform()->Find("Title")->gameObject()->GetComponent<Text>()->text, page.displayName);
        }
    }
}

TEST_F(LevelSelectTest, ShowsOneGridPerNamedChapterAndDropsTheSlotsLeftOver) {
    Open();
    const std::vector<const Chapter*> chapters = ShownChapters();
    // Declared outside the loop because its final value, the number of shown chapters, names the
    // first slot that must be gone.
    int slot = 0;
    for (; slot < static_cast<int>(chapters.size()); ++slot) {
        EXPECT_EQ(Grid(slot).chapter, chapters[static_cast<size_t>(slot)]);
        EXPECT_EQ(Grid(slot).chapterNameText->text, chapters[static_cast<size_t>(slot)]->name);
        EXPECT_EQ(Grid(slot).thumbnails.size(), chapters[static_cast<size_t>(slot)]->pages.size());
    }
    EXPECT_EQ(GameObject::Find(std::string(k_Content) + "/Chapter" + std::to_string(slot)), nullptr)
        << "a slot without a chapter is removed";
}

TEST_F(LevelSelectTest, TheScrollerStepsThroughTheChaptersWithItsButtons) {
    Open();
    PageScroller& scroller = *GameObject::Find("LevelSelect/SelectCanvas/Scroller")->GetComponent<PageScroller>();
    const int shown = static_cast<int>(ShownChapters().size());
    EXPECT_FALSE(CanvasButton("PrevButton").interactable);
    for (int i = 1; i < shown; ++i) {
        Click(*CanvasButton("NextButton").gameObject());
        // One second of frames for the scroll to settle before the page number and the buttons are
        // read.
        Frames(60);
        EXPECT_EQ(scroller.page(), i);
        EXPECT_TRUE(CanvasButton("PrevButton").interactable);
    }
    EXPECT_FALSE(CanvasButton("NextButton").interactable) << "the last shown chapter";
    Tap(*CanvasButton("PrevButton").gameObject());
    Frames(60);
    // One step back from the last chapter. With three shown, the clicks end on page 2 and this tap
    // returns to 1.
    EXPECT_EQ(scroller.page(), shown - 2);
}

TEST_F(LevelSelectTest, ALockedPageCannotBeStartedAnUnlockedOneCan) {
    const std::vector<const Chapter*> chapters = ShownChapters();
    // Passing page 0 opens pages 0 and 1, so page 2 is the nearest locked one.
    StoreResults({PassedWith(chapters.front()->pages.at(0).name, 2, false)});
    Open();
    // The locked page is tapped first, before anything playable has been chosen, so Play can only
    // be on if the locked page was accepted.
    Tap(*Thumb(0, 2).gameObject());
    EXPECT_FALSE(CanvasButton("PlayButton").interactable) << "the third page is locked";
    Tap(*Thumb(0, 1).gameObject());
    EXPECT_TRUE(CanvasButton("PlayButton").interactable);
    Tap(*CanvasButton("PlayButton").gameObject());
    RunMove();
    EXPECT_EQ(Active(), chapters.front()->pages.at(1).name);
}

TEST_F(LevelSelectTest, KeysAndAPadChooseAPageAndTheScrollerFollowsTheSelection) {
    const std::vector<const Chapter*> chapters = ShownChapters();
    // The selection has to cross into a second chapter and come back.
    ASSERT_GE(chapters.size(), 2u);
    StoreResults({PassedWith(chapters.front()->pages.at(0).name, 2, false)});
    Open();
    PageScroller& scroller = *GameObject::Find("LevelSelect/SelectCanvas/Scroller")->GetComponent<PageScroller>();
    // From Play (selected as the screen opens) up into the grid, onto the last page of the
    // chapter's bottom row, then right until the selection reaches the next chapter.
    TapKey(KeyCode::UpArrow);
    // Stops at the first press that changes the scroller's page, whatever the width of the grid.
    // The bound of 12 ends the loop if it never changes, and the check below reports it.
    for (int i = 0; i < 12 && scroller.page() == 0; ++i) TapKey(KeyCode::RightArrow);
    EXPECT_EQ(scroller.page(), 1) << "the scroller follows the selection into the next chapter";
    for (int i = 0; i < 12 && scroller.page() == 1; ++i) TapPad(PadButton::DpadLeft);
    EXPECT_EQ(scroller.page(), 0);
    // The first page, chosen with the pad and started with Return on Play.
    const GameObject* first = Thumb(0, 0).gameObject();
    // Up to the top row first, then left along it; going left alone could end in a lower row.
    for (int i = 0; i < 4; ++i) TapPad(PadButton::DpadUp);
    for (int i = 0; i < 8 && SelectedObject() != first; ++i) TapPad(PadButton::DpadLeft);
    ASSERT_EQ(SelectedObject(), first);
    // Selecting a thumbnail is not yet choosing it: A makes the choice, and that turns Play on.
    TapPad(PadButton::A);
    EXPECT_TRUE(CanvasButton("PlayButton").interactable);
    // Down to the buttons' row, then along it to Play.
    for (int i = 0; i < 8 && Selected() == "LevelThumbnail"; ++i) TapKey(KeyCode::DownArrow);
    for (int i = 0; i < 4 && Selected() != "PlayButton"; ++i) TapKey(KeyCode::RightArrow);
    ASSERT_EQ(Selected(), "PlayButton");
    TapKey(KeyCode::Return);
    RunMove();
    EXPECT_EQ(Active(), chapters.front()->pages.at(0).name);
}

TEST_F(LevelSelectTest, BackKeysReturnToTheStartScreen) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad B" : "Escape");
        // Reopened in each round, as the first one ends on the start screen.
        Open();
        if (pad) TapPad(PadButton::B);
        else TapKey(KeyCode::Escape);
        RunMove();
        EXPECT_EQ(Active(), "MainMenu");
    }
    Log::SetEnabled(true);  // the start screen switched it off
}

}  // namespace
}  // namespace folio
