// The end of the pages built so far: the last page passed by its recorded solution, the Next
// button pressed from the keyboard, and the game goes on to the "GameWon" screen (the next
// chapter's first page does not exist yet), whose own button returns to the start screen.
// The continue point is never left on the end screen.

#include "engine/core/Resources.h"
#include "support/AssetsCopy.h"
#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;
using folio::testsupport::SourceDir;

std::string Scenario(const std::string& relativePath) {
    std::ifstream file(SourceDir() + "/" + relativePath);
    EXPECT_TRUE(file) << "missing scenario " << relativePath;
    std::string text, line;
    while (std::getline(file, line)) text += line + "\n";
    return text;
}

// The values of the `dump prefs KEY` lines, in order.
std::vector<nlohmann::json> Prefs(const FolioRun& run, const std::string& key) {
    std::vector<nlohmann::json> out;
    for (const auto& line : run.lines)
        if (line.value("prefs", "") == key) out.push_back(line["value"]);
    return out;
}

bool Logged(const FolioRun& run, const std::string& level, const std::string& part) {
    for (const auto& line : run.lines)
        if (line.contains("log") && line["log"] == level &&
            line["text"].get<std::string>().find(part) != std::string::npos)
            return true;
    return false;
}

// Return presses the selected button of the screen on top: first the page-passed screen's
// "Next page", then the end screen's "To the cover".
constexpr const char* k_NextThenPlayAgain =
    "log on\n"
    "key down Return\nframes 2\nkey up Return\n"
    "seconds 5\n"
    "dump GameWon active\n"
    "dump prefs CurrentLevel\n"
    "key down Return\nframes 2\nkey up Return\n"
    "seconds 5\n"
    "dump MainMenu active\n"
    "dump prefs CurrentLevel\n";

TEST(GameWon, NextAfterTheLastBuiltPageEndsOnTheEndScreenWhichReturnsToTheStartScreen) {
    // The game's pages as if chapter 1 were all there is: Page1_5's exit leads to a page not
    // drawn yet.
    const folio::testsupport::AssetsCopy assets;
    std::filesystem::remove(assets.path() / "scenes/Page2_1.tmj");
    const FolioRun run =
        RunFolio(Scenario("tests/scenarios/page1_5_solution.scn") + k_NextThenPlayAgain, assets.Args());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3) << "the solution passes the page";

    EXPECT_TRUE(Logged(run, "Error", "Page2_1")) << "the missing page is named";
    EXPECT_EQ(run.Dump("GameWon", "active"), true);
    EXPECT_EQ(run.Dump("MainMenu", "active"), true);
    const std::vector<nlohmann::json> continuePoints = Prefs(run, "CurrentLevel");
    ASSERT_EQ(continuePoints.size(), 2u);
    for (const auto& stored : continuePoints) EXPECT_NE(stored, "GameWon") << "the end screen is no place to continue";
}

}  // namespace
