// Juno at the two edges of a page, played on the real game binary: the end, behind the
// page-passed card, and the first frames of the page that follows (the next one, or the same one
// restarted from the card).

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;
using folio::testsupport::SourceDir;

// The recorded walk of the first page up to the low ceiling (crouched and up again), 4 units
// short of the exit area, facing it; without its dumps, so that the test's own come first.
std::string WalkToTheLowCeiling() {
    std::ifstream f(SourceDir() + "/tests/scenarios/page1_1_walkthrough.scn");
    std::string text, line;
    while (std::getline(f, line)) {
        if (line.rfind("# On to the far wall", 0) == 0) break;
        if (line.rfind("dump ", 0) != 0) text += line + "\n";
    }
    return text;
}

// Into the exit area, running, or in mid-jump: the jump starts 2 units short of it, so she is
// still rising as she passes the exit and comes down behind the card. The run key stays held.
std::string IntoTheExit(bool jumping) {
    return jumping ? "key down D\nseconds 0.7\nkey down Space\nseconds 0.2\nkey up Space\n"
                   : "key down D\nseconds 1.5\n";
}

// Screen pixels (1920 x 1080, origin bottom left) of the card's buttons.
constexpr const char* k_Next = "1160 280";
constexpr const char* k_Restart = "760 280";

std::string Tap(int finger, const char* at) {
    return "touch down " + std::to_string(finger) + " " + at + "\nframes 1\ntouch up " + std::to_string(finger) + " " +
           at + "\n";
}

std::string EveryFrame(int frames, const std::string& dumps) {
    std::string text;
    for (int i = 0; i < frames; ++i) text += "frames 1\n" + dumps;
    return text;
}

struct Frame {
    float x = 0, y = 0, moveX = 0;
    bool grounded = false;
    std::string state, clip;
};

// What EveryFrame dumps each frame: where Juno is, how she moves, what the state machine shows.
constexpr const char* k_FrameDumps =
    "dump Juno transform.position\ndump Juno PlayerCharacterBase.moveVector\n"
    "dump Juno CharacterController2D.IsGrounded\ndump Juno Animator.state\ndump Juno Animator.clip\n";

std::vector<Frame> Frames(const FolioRun& run) {
    std::vector<Frame> frames;
    for (int i = 0;; ++i) {
        Frame f;
        try {
            const auto p = run.Dump("Juno", "transform.position", i);
            f.x = p[0].get<float>();
            f.y = p[1].get<float>();
            f.moveX = run.Dump("Juno", "PlayerCharacterBase.moveVector", i)[0].get<float>();
            f.grounded = run.Dump("Juno", "CharacterController2D.IsGrounded", i).get<bool>();
            f.state = run.Dump("Juno", "Animator.state", i).get<std::string>();
            f.clip = run.Dump("Juno", "Animator.clip", i).get<std::string>();
        } catch (const std::exception&) {
            break;
        }
        frames.push_back(f);
    }
    return frames;
}

// Passed running or in mid-jump, with the run key still held: once the card is up (half a second
// after the pass) she stands on the floor in front of the far wall, idle, and stays so.
TEST(PageEdges, BehindThePassedCardJunoStandsIdle) {
    for (const bool jumping : {false, true}) {
        SCOPED_TRACE(jumping ? "passed in mid-jump" : "passed running");
        const FolioRun run =
            RunFolio(WalkToTheLowCeiling() + IntoTheExit(jumping) + "seconds 1.5\n" + EveryFrame(60, k_FrameDumps));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<Frame> frames = Frames(run);
        ASSERT_EQ(frames.size(), 60u);
        for (const Frame& f : frames) {
            EXPECT_NEAR(f.y, 2, 0.02) << "on the floor, not hanging in the air";
            EXPECT_TRUE(f.grounded);
            EXPECT_EQ(f.moveX, 0) << "not running against the wall";
            EXPECT_EQ(f.state, "NoWeapon.Locomotion");
            EXPECT_EQ(f.clip, "Idle");
            EXPECT_EQ(f.x, frames.front().x);
        }
    }
}

// Through the card's buttons, tapped on the touch screen, after a pass in mid-jump: the page
// that follows starts with Juno standing at its entrance in the standing state, never in the fall
// that a page start used to show for its first steps, and she stays put while its loading card
// holds, even with the joystick or the run key held as the page loads.
TEST(PageEdges, TheFollowingPageStartsWithJunoStanding) {
    struct Case {
        const char* name;
        std::string press;
        const char* page;
    };
    const Case cases[] = {
        {"Next", Tap(0, k_Next), "Page1_2"},
        {"RestartPage", Tap(0, k_Restart), "Page1_1"},
        // A second finger holds the joystick pushed right, from before the tap into the next page.
        {"NextWithTheJoystickHeld",
         "touch down 1 390 300\nframes 1\ntouch move 1 400 300\nframes 1\ntouch move 1 550 300\nframes 1\n" +
             Tap(0, k_Next),
         "Page1_2"},
        // The keyboard's run key held into the next page. A tap would turn the game to touch
        // controls, where keys play no part, so this one goes through the button's own click.
        {"NextWithTheRunKeyHeld", "key down D\ncall UILevelPass/PassCanvas/Card/NextButton Button.Click\n", "Page1_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolioRun run =
            RunFolio(WalkToTheLowCeiling() + IntoTheExit(true) + "key up D\nseconds 2.5\n" + c.press +
                     EveryFrame(150, k_FrameDumps) + "dump SceneController SceneController.m_CurrentZoneScene\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<Frame> frames = Frames(run);
        ASSERT_EQ(frames.size(), 150u);
        int onTheNewPage = 0;
        for (const Frame& f : frames) {
            // The Juno of the page behind the card stands near its far wall; the new one at x = 3.
            if (f.x > 10) continue;
            ++onTheNewPage;
            EXPECT_FLOAT_EQ(f.x, 3) << "at the entrance while the loading card holds";
            EXPECT_NEAR(f.y, 2, 0.01);
            EXPECT_EQ(f.state, "NoWeapon.Locomotion") << "frame " << onTheNewPage << " of the new page";
            EXPECT_EQ(f.clip, "Idle") << "frame " << onTheNewPage << " of the new page";
        }
        EXPECT_GT(onTheNewPage, 30) << "the page that follows was reached";
        EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), c.page);
    }
}

}  // namespace
