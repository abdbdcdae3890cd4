// The music across the game's scenes, frame by frame: the cover's loop, one loop per chapter
// that plays on from page to page, lowered while paused and while a move shows its loading card,
// and a missing loop that leaves the game running silently with one warning.

#include "ui/MusicPlayer.h"

#include "support/LogCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "levels/GameConfigs.h"
#include "levels/LevelTemplate.h"
#include "levels/SceneController.h"
#include "player/PlayerCharacter.h"

#include <gtest/gtest.h>

#include <string>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;

class MusicTest : public ::testing::Test {
protected:
    // Stored preferences are wiped before the template is installed, so a volume saved by an
    // earlier test cannot affect this one.
    MusicTest() {
        Log::SetConsoleEnabled(false);
        PlayerPrefs::DeleteAll();
        InstallLevelTemplate(engine_);
    }
    ~MusicTest() override {
        Time::SetTimeScale(1);
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(k_Frame);
    }
    // Starts the move and returns at once; the coroutine runs on the controller itself. Callers
    // run frames until Transitioning is false before they look at the new page.
    void Move(const std::string& scene) {
        SceneController& controller = SceneController::Instance();
        controller.StartCoroutine(controller.Transition(scene, true, DestinationTag::A, TransitionType::DifferentZone));
    }
    static MusicPlayer& Player() { return MusicPlayer::Instance(); }

    Engine engine_;
};

TEST_F(MusicTest, TheCoverAndEachChapterHaveTheirLoopAndPagesOfAChapterShareIt) {
    // Checked first, so that a build without rendered music stops here with its reason instead of
    // failing on track names below.
    ASSERT_TRUE(Resources::Resolve("music/menu", {".ogg"})) << "the build renders the scores";
    engine_.scenes().LoadScene("MainMenu");
    Frames(3);
    EXPECT_EQ(Player().playingTrack, "menu");

    Move("Page1_1");
    // Twenty frames are a third of a second, which falls inside the move, while the level is still
    // held down.
    Frames(20);
    EXPECT_LT(Player().level, 1.0f) << "lowered behind the loading card";
    while (SceneController::Transitioning()) Frames(1);
    // The level climbs back gradually, so it gets a full second after the move before it is
    // compared with 1.
    Frames(60);
    EXPECT_EQ(Player().playingTrack, "chapter1");
    EXPECT_FLOAT_EQ(Player().level, 1.0f);

    Move("Page1_2");
    while (SceneController::Transitioning()) Frames(1);
    // Both the playing and the requested track are checked: a restart through another track would
    // show in one of them.
    EXPECT_EQ(Player().playingTrack, "chapter1");
    EXPECT_EQ(Player().requestedTrack, "chapter1");
}

TEST_F(MusicTest, PausingLowersTheMusicAndResumingBringsItBack) {
    engine_.scenes().LoadScene("Page1_1");
    Frames(60);
    ASSERT_FLOAT_EQ(Player().level, 1.0f);
    engine_.input().QueueKey(KeyCode::Escape, true);
    Frames(1);
    engine_.input().QueueKey(KeyCode::Escape, false);
    // One second lets the level glide down to the ducked value; the way back up below gets a
    // second and a half.
    Frames(60);
    ASSERT_TRUE(PlayerCharacter::PlayerInstance()->InPause());
    EXPECT_FLOAT_EQ(Player().level, MusicPlayer::k_DuckedLevel);
    engine_.input().QueueKey(KeyCode::Escape, true);
    Frames(1);
    engine_.input().QueueKey(KeyCode::Escape, false);
    Frames(90);
    EXPECT_FLOAT_EQ(Player().level, 1.0f);
}

// The same missing loop is asked for twice with chapter1 in between, so the second request is a
// real change of track and not a repeat that could be ignored. One warning in total shows that the
// failure is remembered.
TEST_F(MusicTest, AMissingLoopIsNamedOnceAndTheGamePlaysOnSilently) {
    testsupport::LogCapture log;
    engine_.scenes().LoadScene("Page1_1");
    Frames(2);
    MusicPlayer::Play("nosuchloop");
    Frames(5);
    MusicPlayer::Play("chapter1");
    Frames(5);
    MusicPlayer::Play("nosuchloop");
    Frames(5);
    int warnings = 0;
    for (const std::string& line : log.others)
        if (line.find("music/nosuchloop") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    // The missing name still counts as the playing track, even though nothing can be heard.
    EXPECT_EQ(Player().playingTrack, "nosuchloop");
}

}  // namespace
}  // namespace folio
