// A broken effects template in a copy of the game's assets: the game names the file and the
// fault once, plays on without effects, and Juno still runs.

#include "support/RunFolio.h"
#include "support/TempDir.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>

namespace folio {
namespace {

namespace fs = std::filesystem;

// One unusable effects list, with words that the error about it must contain.
struct BrokenCase {
    const char* name;
    const char* config;  // the vfxConfig list written into templates/VFXController.json
    const char* fault;
};
// GoogleTest picks this up by overload and prints the case's name in place of the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenEffects : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenEffects, AreReportedOnceNamingTheFileAndThePageRunsOn) {
    const BrokenCase& c = GetParam();
    testsupport::TempDir dir("folio-broken-vfx");
    // The whole tree is copied because --assets replaces the root, and the run still needs the
    // page and everything on it.
    fs::copy(Resources::Root(), dir.path(), fs::copy_options::recursive);
    // Opening the copy for output empties it, so the broken list is all that is left of the
    // template.
    std::ofstream(dir.path() / "templates" / "VFXController.json")
        << R"({"name": "VFXController", "components": [{"type": "VFXController", "vfxConfig": )" << c.config << "}]}";
    // The log must be on for errors to reach the output lines read below. Holding D makes Juno
    // run, so footsteps ask for effects again and again.
    const auto run = testsupport::RunFolio(
        "scene Page1_1\nlog on\nkey down D\nseconds 1.5\nkey up D\ndump Juno transform.position\n",
        "--assets " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    int reports = 0;
    for (const auto& line : run.lines) {
        // The key is tested first because dump lines carry no "log". Errors that do not name the
        // template are passed over and do not count.
        if (!line.contains("log") || line["log"] != "Error") continue;
        const std::string text = line["text"];
        if (text.find("templates/VFXController.json") == std::string::npos) continue;
        ++reports;
        EXPECT_NE(text.find(c.fault), std::string::npos) << text;
    }
    EXPECT_EQ(reports, 1) << "one report, not one per footstep";
    // Index 0 is x: Juno must have run past 8 in spite of the broken effects.
    EXPECT_GT(run.Dump("Juno", "transform.position")[0].get<float>(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, BrokenEffects,
    ::testing::Values(BrokenCase{"NoTemplate", R"([{"lifetime": 0.4}])", "an effect needs a \"template\""},
                      BrokenCase{"NegativeLifetime", R"([{"template": "DustPuff", "lifetime": -1}])", "lifetime"},
                      BrokenCase{"OverrideWithoutTile",
                                 R"([{"template": "DustPuff", "overrides": [{"template": "HitSpark"}]}])",
                                 "an override needs a \"tile\""}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
