// Chapter 2's gravity pages on the real game binary: each recorded solution turns the page over,
// walks the roof and turns it back into the exit with three stars; the same run on the page
// without its inverter, or with a single flip, never gets there. Also: a turned page takes its
// pencil marks (doodles, the exit's doorway, hatching) along.

#include "GravityTestPage.h"

#include "engine/core/Resources.h"
#include "world/SketchMarks.h"

#include "support/AssetsCopy.h"
#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace folio {
namespace {

namespace fs = std::filesystem;
using testsupport::FolioRun;
using testsupport::RunFolio;
using testsupport::RunFolioFile;
using testsupport::SourceDir;

struct GravityPageCase {
    const char* name;
    const char* page;
    const char* scenario;
    float exitX0, exitX1, exitFloor;  // where her feet stand at the end
};
void PrintTo(const GravityPageCase& c, std::ostream* os) { *os << c.name; }

const GravityPageCase k_Pages[] = {
    {"BlottedBridge", "Page2_4", "tests/scenarios/page2_4_solution.scn", 23, 30, 2},
    {"NibAndNeedle", "Page2_5", "tests/scenarios/page2_5_solution.scn", 26, 32, 11},
};

class GravityPages : public ::testing::TestWithParam<GravityPageCase> {};

// The recorded solution without its dumps (which name objects a page without its inverter does
// not have).
std::string SolutionSteps(const std::string& relativePath) {
    std::ifstream file(SourceDir() + "/" + relativePath);
    EXPECT_TRUE(file) << "missing scenario " << relativePath;
    std::string steps, line;
    while (std::getline(file, line))
        if (line.rfind("dump ", 0) != 0) steps += line + "\n";
    return steps;
}

// Whether the run stored the page as passed.
bool Passed(const FolioRun& run, const std::string& page) {
    for (const auto& line : run.lines)
        if (line.value("prefs", "") == page + "_IsPlayed") return !line["value"].is_null() && line["value"] != 0;
    ADD_FAILURE() << "no dump of " << page << "_IsPlayed";
    return false;
}

TEST_P(GravityPages, TheRecordedSolutionFlipsTwiceAndPassesWithThreeStars) {
    const GravityPageCase& c = GetParam();
    const FolioRun run = RunFolioFile(c.scenario);
    ASSERT_EQ(run.status, 0) << run.err;
    // The first passage turns the page over: she stands on the roof, turned about the origin.
    EXPECT_EQ(run.Dump("GravityInverter", "GravityInverter.inverted", 0), true);
    EXPECT_LT(run.Dump("Juno", "transform.position", 0)[1].get<float>(), -13);
    // The second turns it back, and she stands in the exit.
    EXPECT_EQ(run.Dump("GravityInverter", "GravityInverter.inverted", 1), false);
    const auto end = run.Dump("Juno", "transform.position", 2);
    EXPECT_GT(end[0].get<float>(), c.exitX0);
    EXPECT_LT(end[0].get<float>(), c.exitX1);
    EXPECT_NEAR(end[1].get<float>(), c.exitFloor, 0.02);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

// Without the inverter the same shots and steps only carry her between portals: the roof is
// never her floor, and the wall stops her.
TEST_P(GravityPages, WithoutTheInverterTheSolutionFails) {
    const GravityPageCase& c = GetParam();
    const testsupport::AssetsCopy assets("folio-no-inverter");
    assets.RemoveObjectsOfType(c.page, "GravityInverter");
    const FolioRun run = RunFolio(
        SolutionSteps(c.scenario) + "seconds 10\ndump prefs " + std::string(c.page) + "_IsPlayed\n", assets.Args());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Passed(run, c.page));
}

// One flip leaves her on the roof: however she runs and jumps along it she never stands in the
// exit, which is on the floor side of the page.
TEST_P(GravityPages, ASingleFlipIsNotEnough) {
    const GravityPageCase& c = GetParam();
    std::string script = SolutionSteps(c.scenario);
    script = script.substr(0, script.find("key down D\nseconds 1."));  // up to her walk on the roof
    script += "dump GravityInverter GravityInverter.inverted\n";
    for (int i = 0; i < 20; ++i) script += "key down D\nkey down Space\nframes 24\nkey up Space\nframes 20\n";
    script += "key up D\n";
    for (int i = 0; i < 20; ++i) script += "key down A\nkey down Space\nframes 24\nkey up Space\nframes 20\n";
    script += "key up A\nseconds 2\ndump GravityInverter GravityInverter.inverted\ndump prefs " + std::string(c.page) +
              "_IsPlayed\n";
    const FolioRun run = RunFolio(script);
    ASSERT_EQ(run.status, 0) << run.err << script;
    EXPECT_EQ(run.Dump("GravityInverter", "GravityInverter.inverted", 0), true);
    EXPECT_EQ(run.Dump("GravityInverter", "GravityInverter.inverted", 1), true);
    EXPECT_FALSE(Passed(run, c.page));
}

INSTANTIATE_TEST_SUITE_P(ChapterTwo, GravityPages, ::testing::ValuesIn(k_Pages),
                         [](const ::testing::TestParamInfo<GravityPageCase>& info) { return info.param.name; });

// From the page before, through both: Page2_3's Next button brings Juno to Blotted Bridge's
// entrance, its own to Nib and Needle's, and each is solved from there, on to chapter 3.
TEST(GravityPagesInThePlan, TheyFollowPage2_3AndLeadToChapterThree) {
    auto steps = [](const char* scenario) {
        std::string text = SolutionSteps(scenario);
        return text.substr(text.find('\n', text.find("scene ")) + 1);
    };
    const std::string next = "call UILevelPass/PassCanvas/Card/NextButton Button.Click\nseconds 4\n";
    const std::string where = "dump SceneController SceneController.m_CurrentZoneScene\ndump Juno transform.position\n";
    const FolioRun run = RunFolio("scene Page2_3\n" + steps("tests/scenarios/page2_3_solution.scn") + next + where +
                                  steps("tests/scenarios/page2_4_solution.scn") + next + where +
                                  steps("tests/scenarios/page2_5_solution.scn") + next +
                                  "dump SceneController SceneController.m_CurrentZoneScene\n"
                                  "dump prefs Page2_4_IsPlayed\ndump prefs Page2_5_IsPlayed\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene", 0), "Page2_4");
    EXPECT_EQ(run.Dump("Juno", "transform.position", 0), nlohmann::json({3.5, 2.0, 0.0}));
    EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene", 1), "Page2_5");
    EXPECT_EQ(run.Dump("Juno", "transform.position", 1), nlohmann::json({3.5, 2.0, 0.0}));
    EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene", 2), "Page3_1");
    EXPECT_TRUE(Passed(run, "Page2_4"));
    EXPECT_TRUE(Passed(run, "Page2_5"));
}

// Marks lie at world positions, so the flip must carry them: a doodle at (3, 2) drawn along +x
// lies at (-3, -2) drawn along -x, and comes back on the flip back.
TEST(GravityInverterMarks, ATurnedObjectsPencilMarksTurnWithIt) {
    gravity_test::GravityPage page;
    GameObject* doodle = gravity_test::Invertible("Doodle", {0, 0});
    auto* marks = doodle->AddComponent<SketchMarks>();
    marks->Add({"pencil_line", {3, 2}, {1, 0}, {1, 1}, 1, Color::white()});
    page.Frames(1);

    page.inverter->Invert();
    EXPECT_EQ(marks->marks()[0].position, (Vector2{-3, -2}));
    EXPECT_EQ(marks->marks()[0].axis, (Vector2{-1, 0}));
    page.inverter->Invert();
    EXPECT_EQ(marks->marks()[0].position, (Vector2{3, 2}));
    EXPECT_EQ(marks->marks()[0].axis, (Vector2{1, 0}));
}

}  // namespace
}  // namespace folio
