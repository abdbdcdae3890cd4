// Chapter 1 as a player meets it: every page reached the way the game reaches it (the previous
// page's Next button, or the pause menu's restart) rather than loaded on its own, and then solved
// by its recorded solution. A page that only works when loaded straight away fails here.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;
using folio::testsupport::SourceDir;

struct PageRun {
    const char* page;
    const char* scenario;  // its recorded solution, ending on the page-passed screen
};

constexpr PageRun k_ChapterOne[] = {
    {"Tutorial1", "tests/scenarios/tutorial1_solution.scn"}, {"Tutorial2", "tests/scenarios/tutorial2_solution.scn"},
    {"Tutorial3", "tests/scenarios/tutorial3_solution.scn"}, {"Page1_1", "tests/scenarios/page1_1_walkthrough.scn"},
    {"Page1_2", "tests/scenarios/page1_2_solution.scn"},     {"Page1_3", "tests/scenarios/page1_3_solution.scn"},
    {"Page1_4", "tests/scenarios/page1_4_solution.scn"},     {"Page1_5", "tests/scenarios/page1_5_solution.scn"},
};

// The recorded solution without its `scene` line, so that it plays on whatever page the run
// has brought Juno to.
std::string SolutionSteps(const std::string& relativePath) {
    std::ifstream file(SourceDir() + "/" + relativePath);
    EXPECT_TRUE(file) << "missing scenario " << relativePath;
    std::string steps, line;
    while (std::getline(file, line))
        if (line.rfind("scene ", 0) != 0) steps += line + "\n";
    return steps;
}

// Pauses with Escape and restarts the page from the pause menu, then waits out the move (fade
// out, loading card, fade in) until Juno has her controls back.
constexpr const char* k_RestartFromPauseMenu =
    "frames 10\n"
    "key down Escape\n"
    "frames 2\n"
    "key up Escape\n"
    "frames 30\n"
    "call UIPaused/PauseCanvas/Card/RestartButton Button.Click\n"
    "seconds 4.5\n"
    "dump SceneController SceneController.m_CurrentZoneScene\n";

TEST(ChapterOnePlayThrough, EveryPageIsPassedOnTheWayFromTheFirstByTheNextButton) {
    std::string script = std::string("scene ") + k_ChapterOne[0].page + "\n";
    for (const PageRun& page : k_ChapterOne) script += SolutionSteps(page.scenario);

    const FolioRun run = RunFolio(script);
    ASSERT_EQ(run.status, 0) << run.err;

    constexpr int k_Pages = static_cast<int>(std::size(k_ChapterOne));
    for (int i = 0; i < k_Pages; ++i) {
        SCOPED_TRACE(k_ChapterOne[i].page);
        // Each page's exit was reached and rated; the Next button of every page but the last
        // (whose next chapter is not built yet) moved her on to the following one.
        EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount", i), 3);
        if (i + 1 < k_Pages) {
            EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene", i), k_ChapterOne[i + 1].page);
        }
    }
}

TEST(ChapterOnePlayThrough, EveryPageIsSolvedAfterARestartFromThePauseMenu) {
    for (const PageRun& page : k_ChapterOne) {
        SCOPED_TRACE(page.page);
        const FolioRun run =
            RunFolio(std::string("scene ") + page.page + "\n" + k_RestartFromPauseMenu + SolutionSteps(page.scenario));
        EXPECT_EQ(run.status, 0) << run.err;
        if (run.status != 0) continue;
        EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), page.page);
        EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
    }
}

// Pages made later are not in the play-through yet; every page's entrance must still carry
// Juno, whichever object the page happens to list first.
TEST(ChapterOnePlayThrough, EveryPageEntranceCarriesJuno) {
    std::string script;
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/assets/scenes")) {
        if (entry.path().extension() != ".tmj") continue;
        pages.push_back(entry.path().stem().string());
        script += "scene " + pages.back() + "\n";
        script += "dump Start SceneTransitionDestination.transitioningObject\n";
    }
    ASSERT_GE(pages.size(), std::size(k_ChapterOne));
    const FolioRun run = RunFolio(script);
    ASSERT_EQ(run.status, 0) << run.err;
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(run.Dump("Start", "SceneTransitionDestination.transitioningObject", static_cast<int>(i)), "Juno")
            << pages[i];
}

}  // namespace
