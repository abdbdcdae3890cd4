// Simple ways round a page's portal puzzle, played headlessly on the real game binary for the
// page's whole clock: run right or left, with and without a jump every so often (plain, or
// pressed with the crouch, her highest), or jump on the spot. None of them may pass a page of
// the plan that asks for portals; its exit is only reached by solving it.

#include "support/RunFolio.h"

#include "levels/GameConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using folio::GameConfigs;
using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;
using folio::testsupport::SourceDir;

struct Strategy {
    const char* name;
    const char* runKey;   // held all the way; null stands still
    int jumpEvery;        // frames from one jump press to the next; 0 never jumps
    bool crouch = false;  // each jump pressed together with the crouch, which rises higher
};

constexpr Strategy k_Strategies[] = {
    {"HoldRight", "D", 0},
    {"HoldLeft", "A", 0},
    {"RightJumpingEvery15Frames", "D", 15},
    {"RightJumpingEvery30Frames", "D", 30},
    {"RightJumpingEvery50Frames", "D", 50},
    {"RightJumpingEvery90Frames", "D", 90},
    {"LeftJumpingEvery15Frames", "A", 15},
    {"LeftJumpingEvery30Frames", "A", 30},
    {"LeftJumpingEvery50Frames", "A", 50},
    {"LeftJumpingEvery90Frames", "A", 90},
    {"StandingJumpsEvery30Frames", nullptr, 30},
    {"StandingJumpsEvery90Frames", nullptr, 90},
    {"RightCrouchJumpingEvery30Frames", "D", 30, true},
    {"RightCrouchJumpingEvery50Frames", "D", 50, true},
    {"LeftCrouchJumpingEvery50Frames", "A", 50, true},
};

// Held for the whole rise of a full jump (0.4 s), or until just before the next press.
constexpr int k_JumpHoldFrames = 24;

// The teaching pages hide their clock, so a run there is never lost: TeachingPagesTest tries
// them instead.
bool IsTeachingPage(const std::string& name) { return name.rfind("Tutorial", 0) == 0; }

struct Case {
    std::string page;
    Strategy strategy;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.page << " " << c.strategy.name; }

// The pages of the plan that ask for portals and are drawn already.
std::vector<std::string> PortalPuzzlePages() {
    std::ifstream file(SourceDir() + "/assets/game_configs.json");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const auto plan = GameConfigs::Parse(text);
    std::vector<std::string> pages;
    if (!plan) return pages;
    for (const auto& chapter : plan->chapters)
        for (const auto& page : chapter.pages) {
            const bool drawn = std::filesystem::exists(SourceDir() + "/assets/scenes/" + page.name + ".tmj");
            if (page.minPortalCount > 0 && drawn && !IsTeachingPage(page.name)) pages.push_back(page.name);
        }
    return pages;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const std::string& page : PortalPuzzlePages())
        for (const Strategy& strategy : k_Strategies) cases.push_back({page, strategy});
    return cases;
}

float ClockOf(const std::string& page) {
    const FolioRun run = RunFolio("scene " + page + "\ndump Level/HUD LevelTimer.timeoutInSeconds\n");
    return run.status == 0 ? run.Dump("Level/HUD", "LevelTimer.timeoutInSeconds").get<float>() : 0.0f;
}

// The page, then the strategy's keys frame by frame until the clock has run out and the page has
// had time to fail (a second after 00 : 00) or, if passed, to store its result.
std::string Script(const std::string& page, const Strategy& strategy, float clock) {
    std::string script = "scene " + page + "\nframes 10\n";
    if (strategy.runKey) script += std::string("key down ") + strategy.runKey + "\n";
    // The keys are let go as the clock runs out, so that no press lands on the failure screen.
    const int total = static_cast<int>(clock * 60) - 20;
    if (strategy.jumpEvery == 0) {
        script += "frames " + std::to_string(total) + "\n";
    } else {
        const int hold = std::min(k_JumpHoldFrames, strategy.jumpEvery - 1);
        const std::string press = strategy.crouch ? "key down S\nkey down Space\n" : "key down Space\n";
        const std::string release = strategy.crouch ? "key up Space\nkey up S\n" : "key up Space\n";
        const std::string jump = press + "frames " + std::to_string(hold) + "\n" + release + "frames " +
                                 std::to_string(strategy.jumpEvery - hold) + "\n";
        for (int frame = 0; frame + strategy.jumpEvery <= total; frame += strategy.jumpEvery) script += jump;
    }
    if (strategy.runKey) script += std::string("key up ") + strategy.runKey + "\n";
    script += "seconds 5\n";
    return script + "dump prefs " + page +
           "_IsPlayed\n"
           "dump prefs PlayerHealthRegenTime\n"
           "dump Juno transform.position\n";
}

// The stored value of preference `key` at the end of the run; -1 when it was never dumped, 0 for
// none.
int Stored(const FolioRun& run, const std::string& key) {
    for (const auto& line : run.lines)
        if (line.value("prefs", "") == key) return line["value"].is_number() ? line["value"].get<int>() : 0;
    return -1;
}

class NoPortalStrategies : public ::testing::TestWithParam<Case> {};

TEST_P(NoPortalStrategies, DoNotPassThePage) {
    const Case& c = GetParam();
    const float clock = ClockOf(c.page);
    ASSERT_GT(clock, 0) << c.page << " has no clock";

    const FolioRun run = RunFolio(Script(c.page, c.strategy, clock));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto end = run.Dump("Juno", "transform.position");
    // Lost at least once, by the clock or out of hit points, and never passed. A lost page costs
    // a heart and notes when the next one grows back; the heart may be back by the end, and a
    // press on the failure screen may have started the page again, but the note stays.
    bool lost = false;
    for (const auto& line : run.lines)
        if (line.value("prefs", "") == "PlayerHealthRegenTime") lost = !line["value"].is_null();
    EXPECT_TRUE(lost) << c.strategy.name << " never lost " << c.page << "; Juno ended at " << end.dump();
    EXPECT_NE(Stored(run, c.page + "_IsPlayed"), 1) << c.strategy.name << " passed " << c.page;
}

INSTANTIATE_TEST_SUITE_P(Pages, NoPortalStrategies, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.page + "_" + info.param.strategy.name;
                         });

// The table above is built from the plan; an empty or shrunken table would pass by testing
// nothing.
TEST(NoPortalStrategiesPlan, CoverEveryDrawnPuzzlePage) {
    const std::vector<std::string> pages = PortalPuzzlePages();
    for (const char* page : {"Page1_2", "Page1_3", "Page1_4", "Page1_5", "Page2_1", "Page2_2", "Page2_3"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << page;
}

}  // namespace
