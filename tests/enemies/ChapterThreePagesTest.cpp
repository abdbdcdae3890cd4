// Chapter 3's enemy pages, replayed headlessly on the game binary from their recorded solutions:
// Juno ends in the exit, unhurt where the page allows, the page-passed screen gives three stars,
// and Next leads on. The first two pages ask for no portals: a crossing that skips their enemy
// idea (jumping the pen, waiting for the thorns) is bitten. The guard page and the spitter's page
// are also played with the simple strategies that skip their portals; none of them reaches the
// exit.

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
                      PageCase{"TheGuard", "tests/scenarios/page3_3_solution.scn", {29, 3, 33, 6}, 1, ""},
                      PageCase{"TheLastSpread", "tests/scenarios/page3_5_solution.scn", {30, 4, 35, 6}, 1, ""}),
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

// The spitter's page: the main portal can only stand in the roof over the spitter's head, the
// secondary is on the pillar's face, and the glob aimed at Juno behind the pillar comes down
// through the roof onto the spitter. Juno is never hurt.
TEST(ChapterThreePages, TheLastSpreadsSpitterFallsToItsOwnGlobDroppedThroughTheRoof) {
    const FolioRun run = RunFolioFile("tests/scenarios/page3_5_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto roofPortal = run.Dump("PortalHolder/MainPortal", "transform.position");
    EXPECT_NEAR(roofPortal[0].get<float>(), 22, 0.45) << "over the spitter";
    EXPECT_NEAR(roofPortal[1].get<float>(), 7, 0.05) << "in the roof";
    EXPECT_NEAR(run.Dump("PortalHolder/SecondaryPortal", "transform.position")[0].get<float>(), 12, 0.05)
        << "on the pillar's face";
    EXPECT_EQ(run.Dump("Spitter", "EnemyBehaviour.dead"), true);
    EXPECT_EQ(run.Dump("Juno", "Damageable.CurrentHealth", 0), 5);
    EXPECT_EQ(run.Dump("Juno", "Damageable.CurrentHealth", 1), 5);
}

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

struct WithoutTheIdeaCase {
    const char* name;
    const char* page;
    ExitRect exit;
    std::string moves;  // scenario lines after the page has loaded
};

void PrintTo(const WithoutTheIdeaCase& c, std::ostream* out) { *out << c.name; }

class ChapterThreeWithoutThePortals : public ::testing::TestWithParam<WithoutTheIdeaCase> {};

// Juno's position is dumped every half second; none of them may be in the exit.
TEST_P(ChapterThreeWithoutThePortals, NeverReachesTheExit) {
    const WithoutTheIdeaCase& c = GetParam();
    const std::string probe = "seconds 0.5\ndump Juno transform.position\n";
    const FolioRun run = RunFolio(std::string("scene ") + c.page + "\nframes 10\n" + c.moves + Repeat(probe, 24));
    ASSERT_EQ(run.status, 0) << run.err;
    int dumps = 0;
    for (const auto& line : run.lines) {
        if (!line.contains("object") || line["object"] != "Juno") continue;
        ++dumps;
        EXPECT_FALSE(c.exit.Contains(line["value"])) << "at " << line["time"] << ": " << line["value"];
    }
    EXPECT_GE(dumps, 24);
}

constexpr ExitRect k_GuardExit{29, 3, 33, 6};
constexpr ExitRect k_SpreadExit{30, 4, 35, 6};

// The Last Spread's first moves: over the pillar and onto the ledge in front of the spitter.
const std::string k_OntoTheSpittersLedge =
    "key down D\nseconds 0.4\nkey down Space\nseconds 0.4\nkey up Space\nseconds 0.8\n"
    "key down Space\nseconds 0.3\nkey up Space\nseconds 0.4\nkey up D\n";

// The solution's two portals, then back towards the pillar, into the portal on its face.
const std::string k_IntoThePillarsPortal =
    "key down D\nseconds 0.4\nkey down Space\nseconds 0.4\nkey up Space\nseconds 0.2\nkey up D\nseconds 0.3\n"
    "mouse 22 7\nkey down Mouse0\nframes 3\nkey up Mouse0\nseconds 0.5\n"
    "mouse 12 4\nkey down Mouse1\nframes 3\nkey up Mouse1\nseconds 1\nkey down A\nseconds 1\nkey up A\n"
    "key down D\n";

INSTANTIATE_TEST_SUITE_P(
    Enemies, ChapterThreeWithoutThePortals,
    ::testing::Values(
        WithoutTheIdeaCase{"TheGuard_RunRight", "Page3_3", k_GuardExit, "key down D\n"},
        WithoutTheIdeaCase{"TheGuard_RunRightJumpingAllTheWay", "Page3_3", k_GuardExit,
                           "key down D\n" + Repeat("key down Space\nseconds 0.45\nkey up Space\nseconds 0.3\n", 16)},
        WithoutTheIdeaCase{"TheGuard_RunLeft", "Page3_3", k_GuardExit, "key down A\nseconds 3\nkey up A\n"},
        WithoutTheIdeaCase{"TheGuard_WaitForTheGuardToTurnThenRun", "Page3_3", k_GuardExit, "seconds 8\nkey down D\n"},
        WithoutTheIdeaCase{"TheGuard_WaitAtTheTrenchsRimThenRun", "Page3_3", k_GuardExit,
                           "key down D\nseconds 0.4\nkey up D\nseconds 10\nkey down D\n"},
        WithoutTheIdeaCase{"TheGuard_DropIntoTheTrenchAndWait", "Page3_3", k_GuardExit,
                           "key down D\nseconds 0.6\nkey up D\nseconds 10\nkey down D\n"},
        WithoutTheIdeaCase{"TheLastSpread_RunRightJumpingAllTheWay", "Page3_5", k_SpreadExit,
                           "key down D\n" + Repeat("key down Space\nseconds 0.45\nkey up Space\nseconds 0.3\n", 16)},
        // Up onto the ledge and straight on into the spitter, then jumps at it under its roof.
        WithoutTheIdeaCase{"TheLastSpread_RunIntoTheSpitter", "Page3_5", k_SpreadExit,
                           k_OntoTheSpittersLedge + "key down D\n"},
        WithoutTheIdeaCase{"TheLastSpread_JumpOverTheSpitter", "Page3_5", k_SpreadExit,
                           k_OntoTheSpittersLedge + "key down D\n" +
                               Repeat("key down Space\nseconds 0.3\nkey up Space\nseconds 0.3\n", 12)},
        // Behind the pillar until the spitter has spat a few times, then the same run.
        WithoutTheIdeaCase{"TheLastSpread_WaitInCoverThenRun", "Page3_5", k_SpreadExit,
                           "key down D\nseconds 0.8\nkey up D\nseconds 6\n" + k_OntoTheSpittersLedge + "key down D\n"},
        // Juno herself through the portals: out of the roof onto the spitter.
        WithoutTheIdeaCase{"TheLastSpread_WalkIntoThePillarsPortal", "Page3_5", k_SpreadExit, k_IntoThePillarsPortal}),
    [](const ::testing::TestParamInfo<WithoutTheIdeaCase>& info) { return std::string(info.param.name); });

}  // namespace
