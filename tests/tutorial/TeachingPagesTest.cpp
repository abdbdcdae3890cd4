// The teaching pages through the game binary: each is passed by its recorded solution (the
// chapter's play-through replays them too), and none is passed without the move it teaches:
// the first without climbing (Juno's hands taken off her), the portal pages without firing.

#include "engine/core/Resources.h"
#include "support/AssetsCopy.h"
#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace folio {
namespace {

using testsupport::FolioRun;
using testsupport::RunFolio;
using testsupport::SourceDir;

// Runs right (or left) for the page's whole minute, jumping every `jumpEvery` frames (0: never),
// then says whether the page-passed screen came up.
std::string Strategy(const std::string& page, const char* key, int jumpEvery) {
    std::string s = "scene " + page + "\nkey down " + key + "\n";
    for (int frame = 0; frame<60 * 60; frame += jumpEvery> 0 ? jumpEvery : 60) {
        if (jumpEvery > 0)
            s += "key down Space\nframes 20\nkey up Space\nframes " + std::to_string(jumpEvery - 20) + "\n";
        else s += "frames 60\n";
    }
    return s + "dump prefs " + page + "_IsPlayed\n";
}

// A passed page is saved as played.
bool Passed(const FolioRun& run) {
    for (const nlohmann::json& line : run.lines)
        if (line.contains("value") && line["value"] == 1) return true;
    return false;
}

TEST(TeachingPages, EachIsPassedByItsRecordedSolution) {
    for (const char* page : {"tutorial1", "tutorial2", "tutorial3"}) {
        SCOPED_TRACE(page);
        const FolioRun run = testsupport::RunFolioFile(std::string("tests/scenarios/") + page + "_solution.scn");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
    }
}

// On a touch screen the prompts show a finger, a tap opens the portal and the joystick walks her
// through.
TEST(TeachingPages, TheMainPortalIsLearntOnATouchScreen) {
    const FolioRun run = testsupport::RunFolioFile("tests/scenarios/tutorial2_touch.scn", "--touch");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("Prompt", "Animator.clip", 0), "touch_tap");
    EXPECT_EQ(run.Dump("PortalHolder/MainPortal", "active"), true);
    EXPECT_EQ(run.Dump("Prompt", "Animator.clip", 1), "touch_walk");
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
}

// Without her hands, running and jumping at the first page's wall gets Juno nowhere.
TEST(TeachingPages, TheFirstNeedsAClimb) {
    const testsupport::AssetsCopy assets;
    const std::filesystem::path juno = assets.path() / "templates/Juno.json";
    nlohmann::json tpl = nlohmann::json::parse(std::ifstream(juno));
    auto& children = tpl["children"];
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const nlohmann::json& c) { return c.value("name", "").rfind("Climber", 0) == 0; }),
                   children.end());
    std::ofstream(juno) << tpl.dump();
    for (const int jumpEvery : {0, 25, 40, 70}) {
        const FolioRun run = RunFolio(Strategy("Tutorial1", "D", jumpEvery), assets.Args());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(Passed(run)) << "jumping every " << jumpEvery << " frames";
    }
    // With her hands, the same run with jumps climbs over.
    const FolioRun climbing = RunFolio(Strategy("Tutorial1", "D", 40));
    EXPECT_TRUE(Passed(climbing));
}

TEST(TeachingPages, ThePortalPagesNeedTheirPortals) {
    for (const char* page : {"Tutorial2", "Tutorial3"})
        for (const char* key : {"D", "A"})
            for (const int jumpEvery : {0, 25, 40}) {
                const FolioRun run = RunFolio(Strategy(page, key, jumpEvery));
                ASSERT_EQ(run.status, 0) << run.err;
                EXPECT_FALSE(Passed(run)) << page << " " << key << " jumping every " << jumpEvery;
            }
}

}  // namespace
}  // namespace folio
