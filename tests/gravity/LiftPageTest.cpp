// Page3_6, the lift page: the recorded solution rides the plank up to the ledge and the exit;
// without the plank moving, neither running nor jumping gets her there.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <string>

namespace folio {
namespace {

TEST(LiftPage, TheRecordedSolutionRidesThePlankUpToTheExit) {
    const testsupport::FolioRun run = testsupport::RunFolioFile("tests/scenarios/page3_6_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto& riding = run.Dump("Juno", "transform.position");
    const auto& plank = run.Dump("Lift", "transform.position");
    EXPECT_GT(riding[1].get<float>(), 3) << "lifted off the floor";
    EXPECT_NEAR(riding[1].get<float>(), plank[1].get<float>() + 0.2f, 0.05f) << "standing on the plank";
    EXPECT_GT(run.Dump("Juno", "transform.position", 1)[1].get<float>(), 10.9f) << "up on the ledge";
    EXPECT_EQ(run.Dump("UILevelPass", "active"), true);
}

// The plank held at the bottom: she runs right, jumping every so often (crouching too), and
// stays below the ledge.
TEST(LiftPage, WithoutThePlankNoRunOrJumpReachesTheLedge) {
    for (int every : {15, 30, 50}) {
        for (bool crouch : {false, true}) {
            SCOPED_TRACE("jumping every " + std::to_string(every) + (crouch ? " frames, crouching" : " frames"));
            std::string scenario = "scene Page3_6\ncall Lift MovingPlatform.StopMoving\nframes 10\nkey down D\n";
            if (crouch) scenario += "key down S\n";
            for (int i = 0; i < 600 / every; ++i)
                scenario += "key down Space\nframes 5\nkey up Space\nframes " + std::to_string(every - 5) + "\n";
            // The page-passed screen is not there to dump: the exit never opened it.
            scenario += "dump Juno transform.position\n";
            const testsupport::FolioRun run = testsupport::RunFolio(scenario);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_LT(run.Dump("Juno", "transform.position")[1].get<float>(), 10);
        }
    }
}

}  // namespace
}  // namespace folio
