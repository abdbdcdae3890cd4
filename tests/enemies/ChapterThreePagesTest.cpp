// Chapter 3's enemy pages, replayed headlessly on the game binary from their recorded solutions:
// Juno ends in the exit, unhurt where the page allows, the page-passed screen gives three stars,
// and Next leads on. The first two pages ask for no portals: a crossing that skips their enemy
// idea (jumping the pen, waiting for the thorns) is bitten. The guard page is also played with
// the simple strategies that skip its portals; none of them reaches the exit.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;
using folio::testsupport::RunFolioFile;

struct ExitRect {
    float minX, minY, maxX, maxY;
    bool Contains(const nlohmann::json& p) const {
        const float x = p[0].get<float>(), y = p[1].get<float>();
        return x > minX && x < maxX && y >= minY - 0.01f && y < maxY;
    }
};

struct PageCase {
    const char* name;
    const char* scenario;
    ExitRect exit;
    int endDump;       // the index of Juno's position dump at the end of the run
    const char* next;  // the page Next leads to, "" when the page is the last drawn so far
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class ChapterThreePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(ChapterThreePages, TheRecordedSolutionReachesTheExitWithThreeStars) {
    const PageCase& c = GetParam();
    const FolioRun run = RunFolioFile(c.scenario);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(c.exit.Contains(run.Dump("Juno", "transform.position", c.endDump)))
        << run.Dump("Juno", "transform.position", c.endDump);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
    if (*c.next) {
        EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), c.next);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, ChapterThreePages,
    ::testing::Values(PageCase{"WetOnWet", "tests/scenarios/page3_1_solution.scn", {26, 2, 31, 5}, 1, "Page3_2"},
                      PageCase{"BleedingEdges", "tests/scenarios/page3_2_solution.scn", {30, 2, 35, 5}, 1, "Page3_3"},
                      PageCase{"TheGuard", "tests/scenarios/page3_3_solution.scn", {29, 3, 33, 6}, 1, ""}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(ChapterThreePages, TheFirstTwoPagesAreCrossedUnhurtAndTheSpawnerStopsAtItsTotal) {
    const FolioRun first = RunFolioFile("tests/scenarios/page3_1_solution.scn");
    EXPECT_EQ(first.Dump("Juno", "Damageable.CurrentHealth"), 5);
    const FolioRun second = RunFolioFile("tests/scenarios/page3_2_solution.scn");
    EXPECT_EQ(second.Dump("Juno", "Damageable.CurrentHealth"), 5);
    EXPECT_EQ(second.Dump("Spawner", "EnemySpawner.currentSpawned"), 2);
    EXPECT_LE(second.Dump("Spawner", "EnemySpawner.totalSpawned").get<int>(), 5);
}

// Restarted from the pause menu after four of its five biters, the spawner goes on from four:
// the one left comes (counted as a whole wave of two), and no more ever after.
TEST(ChapterThreePages, TheSpawnersTotalSurvivesARestartOfThePage) {
    const FolioRun run = RunFolio(
        "scene Page3_2\n"
        "seconds 9.5\n"
        "dump Spawner EnemySpawner.totalSpawned\n"
        "key down Escape\nframes 2\nkey up Escape\nframes 30\n"
        "call UIPaused/PauseCanvas/Card/RestartButton Button.Click\n"
        "seconds 4.5\n"
        "dump SceneController SceneController.m_CurrentZoneScene\n"
        "dump Spawner EnemySpawner.totalSpawned\n"
        "seconds 20\n"
        "dump Spawner EnemySpawner.totalSpawned\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Dump("Spawner", "EnemySpawner.totalSpawned", 0), 4);
    EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), "Page3_2");
    EXPECT_EQ(run.Dump("Spawner", "EnemySpawner.totalSpawned", 1), 4 + 2);
    EXPECT_EQ(run.Dump("Spawner", "EnemySpawner.totalSpawned", 2), 4 + 2);
}

TEST(ChapterThreePages, TheGuardWalksIntoTheFloorPortalAndFallsOnTheSpikes) {
    const FolioRun run = RunFolioFile("tests/scenarios/page3_3_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("PortalHolder/MainPortal", "active"), true);
    const auto floorPortal = run.Dump("PortalHolder/MainPortal", "transform.position");
    EXPECT_NEAR(floorPortal[1].get<float>(), 2, 0.05) << "in the trench floor";
    EXPECT_NEAR(run.Dump("PortalHolder/SecondaryPortal", "transform.position")[0].get<float>(), 1, 0.05)
        << "on the pit's wall";
    EXPECT_EQ(run.Dump("Guard", "EnemyBehaviour.dead"), true);
    EXPECT_LT(run.Dump("Guard", "transform.position")[1].get<float>(), 2) << "down in the pit";
}

struct Strategy {
    const char* name;
    std::string moves;  // scenario lines after the page has loaded
};

void PrintTo(const Strategy& s, std::ostream* out) { *out << s.name; }

std::string Repeat(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += lines;
    return out;
}

struct OnFootCase {
    const char* name;
    const char* page;
    std::string moves;  // scenario lines after the page has loaded
};

void PrintTo(const OnFootCase& c, std::ostream* out) { *out << c.name; }

class ChapterThreeWithoutTheEnemyIdea : public ::testing::TestWithParam<OnFootCase> {};

TEST_P(ChapterThreeWithoutTheEnemyIdea, JunoIsBitten) {
    const OnFootCase& c = GetParam();
    const FolioRun run =
        RunFolio(std::string("scene ") + c.page + "\nframes 10\n" + c.moves + "dump Juno Damageable.CurrentHealth\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.Dump("Juno", "Damageable.CurrentHealth").get<int>(), 5);
}

// The solution's own two jumps over Bleeding Edges' pen, set off `wait` seconds after the page
// opens.
std::string CrossTheSpawnersPen(const std::string& wait) {
    return "seconds " + wait +
           "\nkey down D\nseconds 0.7\n"
           "key down Space\nseconds 0.4\nkey up Space\nseconds 0.7\n"
           "key down Space\nseconds 0.4\nkey up Space\nseconds 1.5\nkey up D\nseconds 0.3\n";
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, ChapterThreeWithoutTheEnemyIdea,
    ::testing::Values(
        // A short hop over the pen's first wall, into the biter's beat, and on out over the second.
        OnFootCase{"WetOnWet_HopIntoThePen", "Page3_1",
                   "key down D\nseconds 0.75\nkey down Space\nseconds 0.08\nkey up Space\nseconds 0.6\n"
                   "key down Space\nseconds 0.4\nkey up Space\nseconds 2\nkey up D\n"},
        // Off as the spawner's next biters walk the middle of the pen, not while the thorns have
        // emptied it.
        OnFootCase{"BleedingEdges_CrossAsTheNextBitersCome", "Page3_2", CrossTheSpawnersPen("4.75")},
        OnFootCase{"BleedingEdges_CrossAsTheLastBitersCome", "Page3_2", CrossTheSpawnersPen("7.25")}),
    [](const ::testing::TestParamInfo<OnFootCase>& info) { return std::string(info.param.name); });

class TheGuardWithoutPortals : public ::testing::TestWithParam<Strategy> {};

// Juno's position is dumped every half second; none of them may be in the exit.
TEST_P(TheGuardWithoutPortals, NeverReachesTheExit) {
    const Strategy& s = GetParam();
    const std::string probe = "seconds 0.5\ndump Juno transform.position\n";
    const FolioRun run = RunFolio("scene Page3_3\nframes 10\n" + s.moves + Repeat(probe, 24));
    ASSERT_EQ(run.status, 0) << run.err;
    const ExitRect exit{29, 3, 33, 6};
    int dumps = 0;
    for (const auto& line : run.lines) {
        if (!line.contains("object") || line["object"] != "Juno") continue;
        ++dumps;
        EXPECT_FALSE(exit.Contains(line["value"])) << "at " << line["time"] << ": " << line["value"];
    }
    EXPECT_GE(dumps, 24);
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, TheGuardWithoutPortals,
    ::testing::Values(
        Strategy{"RunRight", "key down D\n"},
        Strategy{"RunRightJumpingAllTheWay",
                 "key down D\n" + Repeat("key down Space\nseconds 0.45\nkey up Space\nseconds 0.3\n", 16)},
        Strategy{"RunLeft", "key down A\nseconds 3\nkey up A\n"},
        Strategy{"WaitForTheGuardToTurnThenRun", "seconds 8\nkey down D\n"},
        Strategy{"WaitAtTheTrenchsRimThenRun", "key down D\nseconds 0.4\nkey up D\nseconds 10\nkey down D\n"},
        Strategy{"DropIntoTheTrenchAndWait", "key down D\nseconds 0.6\nkey up D\nseconds 10\nkey down D\n"}),
    [](const ::testing::TestParamInfo<Strategy>& info) { return std::string(info.param.name); });

}  // namespace
