// Page3_7 "Wash Day": the recorded solution rides the plank across the pit with the crate and
// climbs the wall from it; with the plank held at the floor's edge, neither that run nor running
// and jumping gets her up the wall.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace folio {
namespace {

constexpr float kWallTop = 10;

std::string ReadSource(const std::string& relativePath) {
    std::ifstream in(testsupport::SourceDir() + "/" + relativePath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WashDayPage, TheRecordedSolutionRidesThePlankWithTheCrateAndClimbsFromIt) {
    const testsupport::FolioRun run = testsupport::RunFolioFile("tests/scenarios/page3_7_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto& juno = run.Dump("Juno", "transform.position");
    const auto& crate = run.Dump("Crate", "transform.position");
    const auto& plank = run.Dump("Shuttle", "transform.position");
    EXPECT_GT(plank[0].get<float>(), 13) << "the plank is out over the pit";
    EXPECT_NEAR(juno[1].get<float>(), plank[1].get<float>() + 0.2f, 0.05f) << "Juno stands on the plank";
    EXPECT_NEAR(crate[1].get<float>(), plank[1].get<float>() + 0.7f, 0.05f) << "the crate stands on it too";
    EXPECT_GT(run.Dump("Juno", "transform.position", 1)[1].get<float>(), 3.5f) << "up on the crate";
    EXPECT_GT(run.Dump("Juno", "transform.position", 2)[1].get<float>(), kWallTop - 0.1f) << "up on the wall";
    EXPECT_EQ(run.Dump("UILevelPass", "active"), true);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

std::string RunRightJumping(int every, bool crouch) {
    std::string scenario = "frames 10\nkey down D\n";
    if (crouch) scenario += "key down S\n";
    for (int i = 0; i < 600 / every; ++i)
        scenario += "key down Space\nframes 5\nkey up Space\nframes " + std::to_string(every - 5) + "\n";
    return scenario;
}

// The plank held at the floor's edge: the solution's own inputs, and running right jumping every
// so often (crouching too, which pushes the crate into the pit), all stay below the wall's top.
TEST(WashDayPage, WithThePlankStoppedNoStrategyGetsUpTheWall) {
    std::string solution = ReadSource("tests/scenarios/page3_7_solution.scn");
    ASSERT_NE(solution.find("scene Page3_7\n"), std::string::npos);
    solution.erase(0, solution.find("scene Page3_7\n") + std::string("scene Page3_7\n").size());
    const struct {
        const char* name;
        std::string inputs;
    } strategies[] = {
        {"the recorded solution", solution},
        {"running right, jumping every 15 frames", RunRightJumping(15, false)},
        {"running right, jumping every 30 frames", RunRightJumping(30, false)},
        {"running right, jumping every 50 frames", RunRightJumping(50, false)},
        {"running right crouched, jumping every 30 frames", RunRightJumping(30, true)},
    };
    for (const auto& strategy : strategies) {
        SCOPED_TRACE(strategy.name);
        // The page-passed screen is not there to dump: the exit never opened it.
        std::string scenario = "scene Page3_7\ncall Shuttle MovingPlatform.StopMoving\n" + strategy.inputs;
        std::string::size_type pass;
        while ((pass = scenario.find("dump UILevelPass")) != std::string::npos)
            scenario.erase(pass, scenario.find('\n', pass) + 1 - pass);
        scenario += "dump Juno transform.position\ndump Shuttle transform.position\n";
        const testsupport::FolioRun run = testsupport::RunFolio(scenario);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto& dumps = run.lines;
        int junoDumps = 0;
        for (const auto& line : dumps)
            if (line.contains("object") && line["object"] == "Juno") ++junoDumps;
        EXPECT_LT(run.Dump("Juno", "transform.position", junoDumps - 1)[1].get<float>(), kWallTop - 2);
        EXPECT_FLOAT_EQ(run.Dump("Shuttle", "transform.position", 0)[0].get<float>(), 11.5f) << "the plank stayed put";
    }
}

// The crate left behind: she hops over it onto the plank, rides across and jumps at the wall from
// the plank, whose top is too far below the wall's for her hands.
TEST(WashDayPage, RidingThePlankWithoutTheCrateSheCannotClimbTheWall) {
    const testsupport::FolioRun run = testsupport::RunFolio(
        "scene Page3_7\nframes 10\nkey down D\nframes 12\nkey down Space\nframes 20\nkey up Space\n"
        "frames 22\nkey up D\nframes 318\n"
        "dump Juno transform.position\ndump Crate transform.position\n"
        "frames 60\nkey down D\nkey down Space\nframes 25\nkey down W\nframes 30\nkey up W\nkey up Space\n"
        "frames 120\ndump Juno transform.position\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(run.Dump("Juno", "transform.position")[0].get<float>(), 20) << "riding across";
    EXPECT_LT(run.Dump("Crate", "transform.position")[0].get<float>(), 10) << "the crate stayed on the floor";
    EXPECT_LT(run.Dump("Juno", "transform.position", 1)[1].get<float>(), kWallTop - 2);
}

}  // namespace
}  // namespace folio
