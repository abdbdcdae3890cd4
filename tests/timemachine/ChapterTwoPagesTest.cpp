// Chapter 2's time machine pages on the real game binary: each recorded solution reaches the
// exit because the ghost does its part; the ghost walks Juno's recorded path exactly; and the
// simple strategies that skip the ghost (or the same page without its time machine) fail.

#include "engine/core/Resources.h"

#include "support/AssetsCopy.h"
#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace folio {
namespace {

namespace fs = std::filesystem;
using testsupport::FolioRun;
using testsupport::RunFolio;
using testsupport::RunFolioFile;
using testsupport::SourceDir;

// The recorded solution's input alone: no scene line and no dumps (which name objects a page
// without its time machine does not have).
std::string SolutionInput(const std::string& relativePath) {
    std::ifstream file(SourceDir() + "/" + relativePath);
    EXPECT_TRUE(file) << "missing scenario " << relativePath;
    std::string steps, line;
    while (std::getline(file, line))
        if (line.rfind("scene ", 0) != 0 && line.rfind("dump ", 0) != 0) steps += line + "\n";
    return steps;
}

TEST(ChapterTwoPages, InkwellIsPassedThroughTheGateHerGhostHoldsOpen) {
    const FolioRun run = RunFolioFile("tests/scenarios/page2_1_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    // On the pad the gate opens; the portals by the left wall and in the middle room's ceiling.
    EXPECT_EQ(run.Dump("Pad", "PressurePad.pressed"), true);
    EXPECT_EQ(run.Dump("Gate", "active", 0), false);
    EXPECT_NEAR(run.Dump("PortalHolder/MainPortal", "transform.position")[1].get<float>(), 2, 0.05);
    EXPECT_NEAR(run.Dump("PortalHolder/SecondaryPortal", "transform.position")[1].get<float>(), 11, 0.05);
    // Her passage travelled: she drops into the middle room, the ghost wakes at her start.
    EXPECT_EQ(run.Dump("TimeMachine", "TimeMachine.alreadyTravelled"), true);
    EXPECT_GT(run.Dump("Juno", "transform.position", 1)[0].get<float>(), 14);
    EXPECT_EQ(run.Dump("ReplayJuno", "active"), true);
    EXPECT_EQ(run.Dump("ReplayJuno", "transform.position", 0), nlohmann::json({10.0, 2.0, 0.0}));
    // As she reaches the gate, the ghost stands on the pad and the gate is open.
    EXPECT_NEAR(run.Dump("Juno", "transform.position", 3)[0].get<float>(), 20, 1);
    EXPECT_EQ(run.Dump("Gate", "active", 2), false);
    EXPECT_EQ(run.Dump("Pad", "PressurePad.pressed", 1), true);
    EXPECT_NEAR(run.Dump("ReplayJuno", "transform.position", 1)[0].get<float>(), 7, 0.75);
    // In the exit, rated.
    const auto end = run.Dump("Juno", "transform.position", 4);
    EXPECT_GT(end[0].get<float>(), 24);
    EXPECT_LT(end[0].get<float>(), 31);
    EXPECT_NEAR(end[1].get<float>(), 2, 0.02);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

// The last page of chapter 1 leads to the first of chapter 2: its Next button brings Juno to
// Inkwell's entrance, where the time machine records her from, and the page is solved from there.
TEST(ChapterTwoPages, ChapterOnesLastPageLeadsToInkwell) {
    std::string script = "scene Page1_5\n";
    for (const char* scenario : {"tests/scenarios/page1_5_solution.scn"}) script += SolutionInput(scenario);
    script +=
        "call UILevelPass/PassCanvas/Card/NextButton Button.Click\nseconds 4\n"
        "dump SceneController SceneController.m_CurrentZoneScene\n"
        "dump Juno transform.position\ndump TimeMachine TimeMachine.playerStartPosition\n";
    script += SolutionInput("tests/scenarios/page2_1_solution.scn");
    script +=
        "dump TimeMachine TimeMachine.alreadyTravelled\ndump Juno transform.position\n"
        "dump UILevelPass LevelPassController.starCount\n";
    const FolioRun run = RunFolio(script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), "Page2_1");
    EXPECT_EQ(run.Dump("Juno", "transform.position", 0), nlohmann::json({10.0, 2.0, 0.0}));
    EXPECT_EQ(run.Dump("TimeMachine", "TimeMachine.playerStartPosition"), nlohmann::json({10.0, 2.0, 0.0}));
    EXPECT_EQ(run.Dump("TimeMachine", "TimeMachine.alreadyTravelled"), true);
    EXPECT_GT(run.Dump("Juno", "transform.position", 1)[0].get<float>(), 24);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

// A restart from the pause menu reloads the page with a fresh time machine: it records from
// the restart, and its ghost replays that run.
TEST(ChapterTwoPages, EveryPageIsSolvedAfterARestartFromThePauseMenu) {
    const std::pair<const char*, const char*> pages[] = {{"Page2_1", "tests/scenarios/page2_1_solution.scn"},
                                                         {"Page2_2", "tests/scenarios/page2_2_solution.scn"},
                                                         {"Page2_3", "tests/scenarios/page2_3_solution.scn"}};
    for (const auto& [page, scenario] : pages) {
        SCOPED_TRACE(page);
        const FolioRun run = RunFolio(std::string("scene ") + page +
                                      "\nframes 40\nkey down Escape\nframes 2\nkey up Escape\nframes 30\n"
                                      "call UIPaused/PauseCanvas/Card/RestartButton Button.Click\nseconds 4.5\n" +
                                      SolutionInput(scenario) +
                                      "dump TimeMachine TimeMachine.alreadyTravelled\n"
                                      "dump UILevelPass LevelPassController.starCount\n");
        EXPECT_EQ(run.status, 0) << run.err;
        if (run.status != 0) continue;
        EXPECT_EQ(run.Dump("TimeMachine", "TimeMachine.alreadyTravelled"), true);
        EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
    }
}

// Through the binary at the runner's fixed frame time: the ghost's positions are hers, frame for
// frame, a whole number of frames later, from its wake until it vanishes at the grass portal.
TEST(ChapterTwoPages, TheGhostWalksJunosRecordedPathFrameForFrame) {
    // Her run, one frame at a time, with the time machine's state after each frame.
    std::istringstream input(SolutionInput("tests/scenarios/page2_1_solution.scn"));
    auto script = [&](int ghostFrames) {
        std::string text = "scene Page2_1\n", line;
        int frame = 0;
        auto perFrame = [&] {
            text += "dump Juno transform.position\ndump TimeMachine TimeMachine.travelling\n";
            if (frame++ < ghostFrames) text += "dump ReplayJuno transform.position\n";
        };
        input.clear();
        input.seekg(0);
        while (std::getline(input, line)) {
            std::istringstream words(line);
            std::string command;
            words >> command;
            int n = 0;
            if (command == "frames") words >> n;
            else if (command == "seconds") {
                float s = 0;
                words >> s;
                n = static_cast<int>(std::lround(s * 60));
            } else {
                text += line + "\n";
                continue;
            }
            for (int i = 0; i < n; ++i) {
                text += "frames 1\n";
                perFrame();
            }
        }
        // Time for the ghost to walk the whole run, to the grass portal, after she has passed.
        for (int i = 0; i < 420; ++i) {
            text += "frames 1\n";
            perFrame();
        }
        return text;
    };
    // First to learn the frames the ghost is out, then with its positions in them.
    const FolioRun probe = RunFolio(script(0));
    ASSERT_EQ(probe.status, 0) << probe.err;
    int wake = -1, vanish = -1;
    for (int i = 0; vanish < 0; ++i) {
        const bool travelling = probe.Dump("TimeMachine", "TimeMachine.travelling", i).get<bool>();
        if (travelling && wake < 0) wake = i;
        if (!travelling && wake >= 0) vanish = i;
    }
    ASSERT_GT(wake, 0);
    const FolioRun run = RunFolio(script(vanish));
    ASSERT_EQ(run.status, 0) << run.err;

    auto at = [&](const char* object, int i) {
        const auto p = run.Dump(object, "transform.position", i);
        return std::pair<float, float>(p[0].get<float>(), p[1].get<float>());
    };
    // Both leave their start in the same frame of their runs.
    int hers = 0, its = wake;
    while (at("Juno", hers + 1) == at("Juno", 0)) ++hers;
    while (at("ReplayJuno", its + 1) == at("ReplayJuno", wake)) ++its;
    const int offset = its - hers;
    ASSERT_GE(offset, wake - 1);
    int compared = 0;
    for (int i = its; i < vanish; ++i, ++compared) {
        const auto [jx, jy] = at("Juno", i - offset);
        const auto [gx, gy] = at("ReplayJuno", i);
        ASSERT_NEAR(jx, gx, 1e-4) << "ghost frame " << i << ", hers " << i - offset;
        ASSERT_NEAR(jy, gy, 1e-4) << "ghost frame " << i << ", hers " << i - offset;
    }
    EXPECT_GT(compared, 200);
}

TEST(ChapterTwoPages, CrosshatchCliffsIsPassedWithTheCrateTheGhostPushesAgain) {
    const FolioRun run = RunFolioFile("tests/scenarios/page2_2_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    // The crate against the cliff, Juno on the pad above it.
    EXPECT_NEAR(run.Dump("Crate", "transform.position", 1)[0].get<float>(), 9.5, 0.2);
    EXPECT_NEAR(run.Dump("Juno", "transform.position", 0)[1].get<float>(), 9.3, 0.02);
    EXPECT_EQ(run.Dump("Pad", "PressurePad.pressed"), true);
    // The travel put the crate back at its start; the ghost pushed it to the cliff again.
    EXPECT_EQ(run.Dump("TimeMachine", "TimeMachine.alreadyTravelled"), true);
    // (Put back, it settles on the floor again for a few frames before the dump: within 0.01.)
    for (int axis : {0, 1})
        EXPECT_NEAR(run.Dump("Crate", "transform.position", 2)[axis].get<float>(),
                    run.Dump("Crate", "transform.position", 0)[axis].get<float>(), 0.01);
    EXPECT_NEAR(run.Dump("Crate", "transform.position", 3)[0].get<float>(), 9.5, 0.2);
    const auto end = run.Dump("Juno", "transform.position", 3);
    EXPECT_GT(end[0].get<float>(), 28);
    EXPECT_NEAR(end[1].get<float>(), 2, 0.02);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

TEST(ChapterTwoPages, TheSealedRoomIsLeftByThePortalTheGhostShoots) {
    const FolioRun run = RunFolioFile("tests/scenarios/page2_3_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    // Main under the overhang, then on the floor patch; the secondary in the room.
    EXPECT_NEAR(run.Dump("PortalHolder/MainPortal", "transform.position", 0)[1].get<float>(), 12.5, 0.1);
    EXPECT_NEAR(run.Dump("PortalHolder/MainPortal", "transform.position", 1)[1].get<float>(), 2, 0.05);
    EXPECT_NEAR(run.Dump("PortalHolder/SecondaryPortal", "transform.position")[0].get<float>(), 26.5, 0.05);
    // In the room after the travel, the ghost at her start.
    EXPECT_EQ(run.Dump("TimeMachine", "TimeMachine.alreadyTravelled"), true);
    const auto inRoom = run.Dump("Juno", "transform.position", 0);
    EXPECT_GT(inRoom[0].get<float>(), 19);
    EXPECT_LT(inRoom[0].get<float>(), 26.5);
    EXPECT_EQ(run.Dump("ReplayJuno", "transform.position", 0), nlohmann::json({13.5, 2.0, 0.0}));
    // The ghost's shot put the main portal back under the overhang; out of it onto the shelf.
    EXPECT_NEAR(run.Dump("PortalHolder/MainPortal", "transform.position", 2)[1].get<float>(), 12.5, 0.1);
    const auto end = run.Dump("Juno", "transform.position", 1);
    EXPECT_GT(end[0].get<float>(), 1);
    EXPECT_LT(end[0].get<float>(), 7);
    EXPECT_NEAR(end[1].get<float>(), 10, 0.02);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

// Simple strategies that skip the ghost: none gets past the ink gate or onto the exit shelf.
struct Strategy {
    const char* page;
    const char* name;
    std::string input;
    bool withoutTimeMachine = false;
};
void PrintTo(const Strategy& s, std::ostream* os) { *os << s.page << " " << s.name; }

// Whether she stands beyond what the page's ghost is needed for: the ink gate of the first two
// pages, the exit shelf of the third.
bool Beyond(const std::string& page, const nlohmann::json& position) {
    const float x = position[0].get<float>(), y = position[1].get<float>();
    if (page == "Page2_1") return x > 20;
    if (page == "Page2_2") return x > 26;
    return x < 7.2f && y > 9.9f;
}

std::string Repeat(const std::string& step, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += step;
    return out;
}

std::vector<Strategy> Strategies() {
    const std::string jumpRight = "key down Space\nframes 20\nkey up Space\nframes 20\n";
    // The crate to the cliff, a hop onto it and a jump from it: she stands on the pad.
    const std::string onTheCliff =
        "key down D\nseconds 0.6\nkey up D\nseconds 0.3\nkey down D\nkey down Space\nframes 4\nkey up Space\n"
        "seconds 0.3\nkey up D\nseconds 0.3\nkey down D\nkey down Space\nseconds 0.4\nkey up Space\nseconds 0.3\n"
        "key up D\nseconds 1\n";
    return {
        {"Page2_1", "RunRight", "key down D\nseconds 6\n"},
        {"Page2_1", "RunLeft", "key down A\nseconds 6\n"},
        {"Page2_1", "JumpAtEveryWall", "key down D\n" + Repeat(jumpRight, 12)},
        {"Page2_1", "HoldThePadThenRunForTheGate",
         "key down A\nseconds 0.25\nkey up A\nseconds 2\nkey down D\n" + Repeat(jumpRight, 8)},
        {"Page2_1", "TheSolutionWithoutTheTimeMachine",
         SolutionInput("tests/scenarios/page2_1_solution.scn") + "key down D\n" + Repeat(jumpRight, 6), true},
        {"Page2_2", "RunRight", "key down D\nseconds 6\n"},
        {"Page2_2", "JumpAtEveryWall", "key down D\n" + Repeat(jumpRight, 14)},
        {"Page2_2", "HoldThePadThenRunForTheGate", onTheCliff + "key down D\n" + Repeat(jumpRight, 10)},
        {"Page2_2", "TheSolutionWithoutTheTimeMachine",
         SolutionInput("tests/scenarios/page2_2_solution.scn") + "key down D\n" + Repeat(jumpRight, 6), true},
        {"Page2_3", "RunRight", "key down D\nseconds 6\n"},
        {"Page2_3", "RunLeft", "key down A\nseconds 6\n"},
        {"Page2_3", "JumpAtEveryWall",
         "key down D\n" + Repeat(jumpRight, 8) + "key up D\nkey down A\n" + Repeat(jumpRight, 14)},
        // Up the sealed room's wall onto its roof, 2 below the shelf, and a running jump from its
        // end: short of the shelf by far.
        {"Page2_3", "RunningJumpFromTheSealedRoomsRoof",
         "key down D\n" + Repeat(jumpRight, 8) +
             "key up D\nseconds 0.5\nkey down A\nframes 48\nkey down Space\nseconds 0.4\nkey up Space\n"
             "seconds 1\nkey down W\nseconds 1\nkey up W\nkey up A\n"},
        // The overhang and the floor patch both take only the main portal.
        {"Page2_3", "TheOverhangAndTheFloorPatch",
         "mouse 5.5 12.5\nkey down Mouse0\nframes 3\nkey up Mouse0\nseconds 3.5\nmouse 11 2\nkey down Mouse1\n"
         "frames 3\nkey up Mouse1\nseconds 2\nkey down A\nseconds 3\nkey up A\n"},
        // Back into the secondary before the ghost has shot the overhang: back to the start.
        {"Page2_3", "BackIntoTheRoomWallAtOnce",
         SolutionInput("tests/scenarios/page2_3_solution.scn")
                 .substr(0, SolutionInput("tests/scenarios/page2_3_solution.scn").find("seconds 6\n")) +
             "seconds 0.5\nkey down D\nseconds 1\nkey up D\nseconds 2\n"},
        {"Page2_3", "TheSolutionWithoutTheTimeMachine", SolutionInput("tests/scenarios/page2_3_solution.scn"), true},
    };
}

class PageWithoutTheGhost : public ::testing::TestWithParam<Strategy> {};

INSTANTIATE_TEST_SUITE_P(ChapterTwoPages, PageWithoutTheGhost, ::testing::ValuesIn(Strategies()),
                         [](const ::testing::TestParamInfo<Strategy>& info) {
                             return std::string(info.param.page) + "_" + info.param.name;
                         });

TEST_P(PageWithoutTheGhost, NeverGetsWhereOnlyTheGhostTakesHer) {
    const Strategy& s = GetParam();
    std::optional<testsupport::AssetsCopy> assets;
    if (s.withoutTimeMachine) {
        assets.emplace("folio-no-time-machine");
        assets->RemoveObjectsOfType(s.page, "TimeMachine");
    }
    const FolioRun run = RunFolio(
        std::string("scene ") + s.page + "\nframes 10\n" + s.input + "seconds 1\ndump Juno transform.position\n",
        assets ? assets->Args() : "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Beyond(s.page, run.Dump("Juno", "transform.position")));
}

}  // namespace
}  // namespace folio
