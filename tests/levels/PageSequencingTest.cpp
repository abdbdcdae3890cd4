// What passing a page does to the sequence of pages, through the game binary: the page-passed
// screen points the exit at the next page of the plan and moves the continue point there, only
// ever forward and never onto the end screen; its Menu button goes back to the start screen.
// The first page is passed by its recorded walkthrough.

#include "support/RunFolio.h"
#include "support/TempDir.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace folio {
namespace {

namespace fs = std::filesystem;
using testsupport::FolioRun;
using testsupport::SourceDir;
using testsupport::TempDir;

// The walkthrough of the first page up to its page-passed screen, rated and waiting.
std::string WalkthroughToPassScreen() {
    std::ifstream file(SourceDir() + "/tests/scenarios/page1_1_walkthrough.scn");
    std::string text, line;
    while (std::getline(file, line)) {
        if (line.rfind("call UILevelPass/PassCanvas/Card/NextButton", 0) == 0) break;
        text += line + "\n";
    }
    return text;
}

constexpr const char* k_AfterPass =
    "seconds 0.5\n"
    "dump prefs CurrentLevel\n"
    "dump Exit TransitionPoint.newSceneName\n"
    "call UILevelPass/PassCanvas/Card/HomeButton Button.Click\n"
    "seconds 4\n"
    "dump MainMenu active\n";

// A copy of the game's assets whose plan puts the end screen right after the first page.
class PlanEndingAfterPage1_1 {
public:
    PlanEndingAfterPage1_1() : m_dir("folio-shortplan") {
        fs::copy(Resources::Root(), m_dir.path(), fs::copy_options::recursive);
        std::ofstream(m_dir.path() / "game_configs.json") << R"({"pageDisplayNameFormat": "Page %", "chapters": [
            {"name": "One", "pages": [{"name": "Page1_1", "thumbnail": "thumbnails/Page1_1", "minTime": 20}]},
            {"name": "", "pages": [{"name": "GameWon", "thumbnail": "thumbnails/GameWon"}]}]})";
    }
    std::string Args() const { return " --assets " + m_dir.path().string(); }

private:
    TempDir m_dir;
};

// The value of the first `dump prefs KEY` line (null when the key is not stored).
nlohmann::json Stored(const FolioRun& run, const std::string& key) {
    for (const auto& line : run.lines)
        if (line.value("prefs", "") == key) return line["value"];
    ADD_FAILURE() << "no dump of " << key;
    return {};
}

struct Case {
    const char* name;
    const char* storedBefore;  // the continue point before the pass; null: none
    bool planEndsAfterPage;
    const char* next;         // where the exit goes on
    const char* storedAfter;  // null: none
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PageSequencing : public ::testing::TestWithParam<Case> {};

TEST_P(PageSequencing, PassingAPagePointsTheExitOnAndMovesTheContinuePointOnlyForward) {
    const Case& c = GetParam();
    TempDir prefsDir("folio-seqprefs");
    const fs::path prefs = prefsDir.path() / "prefs.json";
    std::ofstream(prefs) << (c.storedBefore ? std::string(R"({"CurrentLevel": ")") + c.storedBefore + "\"}" : "{}");
    std::optional<PlanEndingAfterPage1_1> assets;
    if (c.planEndsAfterPage) assets.emplace();

    const FolioRun run = testsupport::RunFolio(WalkthroughToPassScreen() + k_AfterPass,
                                               "--prefs " + prefs.string() + (assets ? assets->Args() : ""));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("Exit", "TransitionPoint.newSceneName"), c.next);
    if (c.storedAfter) EXPECT_EQ(Stored(run, "CurrentLevel"), c.storedAfter);
    else EXPECT_TRUE(Stored(run, "CurrentLevel").is_null());
    EXPECT_EQ(run.Dump("MainMenu", "active"), true) << "the Menu button goes to the start screen";
}

const Case k_Cases[] = {
    {"FreshStoreMovesToTheNextPage", nullptr, false, "Page1_2", "Page1_2"},
    {"ALaterContinuePointStays", "Page1_4", false, "Page1_2", "Page1_4"},
    {"AnEarlierContinuePointMovesOn", "Page1_1", false, "Page1_2", "Page1_2"},
    {"TheEndScreenIsNoContinuePoint", "Page1_1", true, "GameWon", "Page1_1"},
    {"AnOldSaveOnTheEndScreenMovesOn", "GameWon", false, "Page1_2", "Page1_2"},
};
INSTANTIATE_TEST_SUITE_P(Pages, PageSequencing, ::testing::ValuesIn(k_Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
