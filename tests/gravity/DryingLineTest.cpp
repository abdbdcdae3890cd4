// Page3_8 "Drying Line": the recorded solution shoots a portal onto the plank while it hangs over
// Juno's floor; the plank carries it up over the ledge, and she drops out of it onto the ledge. With
// the plank held over her floor, the same inputs leave her below the ledge.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace folio {
namespace {

constexpr float kLedgeTop = 10;
constexpr float kLedgeFace = 17;

std::string ReadSource(const std::string& relativePath) {
    std::ifstream in(testsupport::SourceDir() + "/" + relativePath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int DumpsOf(const testsupport::FolioRun& run, const std::string& object) {
    int count = 0;
    for (const auto& line : run.lines)
        if (line.contains("object") && line["object"] == object) ++count;
    return count;
}

TEST(DryingLinePage, TheRecordedSolutionRidesThePlanksPortalUpOntoTheLedge) {
    const testsupport::FolioRun run = testsupport::RunFolioFile("tests/scenarios/page3_8_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto& floorPortal = run.Dump("PortalHolder/SecondaryPortal", "transform.position");
    EXPECT_LT(floorPortal[0].get<float>(), kLedgeFace);
    EXPECT_NEAR(floorPortal[1].get<float>(), 2, 0.05f) << "one portal lies on her floor";
    // Once on its way and once waiting over the ledge, the plank's portal sits on its underside.
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const auto& plank = run.Dump("Line", "transform.position", i - 1);
        const auto& portal = run.Dump("PortalHolder/MainPortal", "transform.position", i);
        EXPECT_NEAR(portal[0].get<float>(), plank[0].get<float>(), 0.1f);
        EXPECT_NEAR(portal[1].get<float>(), plank[1].get<float>() - 0.2f, 0.05f);
    }
    EXPECT_GT(run.Dump("Line", "transform.position", 1)[0].get<float>(), kLedgeFace + 2) << "over the ledge";
    const auto& landed = run.Dump("Juno", "transform.position", 0);
    EXPECT_GT(landed[0].get<float>(), kLedgeFace);
    EXPECT_NEAR(landed[1].get<float>(), kLedgeTop, 0.05f) << "out of the plank's portal onto the ledge";
    EXPECT_EQ(run.Dump("UILevelPass", "active"), true);
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

// The plank held where it starts, over her floor: the solution's inputs open the same two portals,
// but the plank's stays below the ledge, and she never gets onto it.
TEST(DryingLinePage, WithThePlankStoppedTheSolutionStaysBelowTheLedge) {
    std::string scenario = ReadSource("tests/scenarios/page3_8_solution.scn");
    const std::string scene = "scene Page3_8\n";
    ASSERT_NE(scenario.find(scene), std::string::npos);
    scenario.insert(scenario.find(scene) + scene.size(), "call Line MovingPlatform.StopMoving\n");
    // The page-passed screen is not there to dump: the exit never opened it.
    std::string::size_type pass;
    while ((pass = scenario.find("dump UILevelPass")) != std::string::npos)
        scenario.erase(pass, scenario.find('\n', pass) + 1 - pass);
    const testsupport::FolioRun run = testsupport::RunFolio(scenario);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.Dump("Line", "transform.position", 1)[0].get<float>(), kLedgeFace - 5) << "the plank stayed put";
    EXPECT_LT(run.Dump("PortalHolder/MainPortal", "transform.position", 2)[0].get<float>(), kLedgeFace - 5);
    for (int i = 0; i < DumpsOf(run, "Juno"); ++i) {
        SCOPED_TRACE(i);
        const auto& at = run.Dump("Juno", "transform.position", i);
        EXPECT_TRUE(at[0].get<float>() < kLedgeFace || at[1].get<float>() < kLedgeTop - 1)
            << "at " << at[0].get<float>() << ", " << at[1].get<float>();
    }
}

}  // namespace
}  // namespace folio
