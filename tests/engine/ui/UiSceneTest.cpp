// The sample interface scene, loaded over a page by the game binary: a finger tap on its button
// reaches the toggle through the button's binding.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

TEST(UiSceneTest, ATapOnTheSampleButtonTurnsItsToggleOn) {
    const auto run = testsupport::RunFolio(
        "scene Page1_1\nscene add UISample\n"
        "dump SampleCanvas/Sound Toggle.isOn\n"
        "touch down 2 1720 120\nframes 1\ntouch up 2 1720 120\nframes 1\n"
        "dump SampleCanvas/Sound Toggle.isOn\ndump SampleCanvas/Sound/Check active\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("SampleCanvas/Sound", "Toggle.isOn", 0), false);
    EXPECT_EQ(run.Dump("SampleCanvas/Sound", "Toggle.isOn", 1), true);
    EXPECT_EQ(run.Dump("SampleCanvas/Sound/Check", "active"), true);
}

}  // namespace
}  // namespace folio
