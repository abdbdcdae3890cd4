/*
 * Parses small JSON documents with GameConfigs::Parse and checks the chapters, page names, numbers
 * and look-ups that come out, then loads broken and shipped configurations through the resource
 * folder. The failure cases use Load, which reads whatever root Resources currently has, so the
 * root must be set before the call. Log settings, resource root and quit request are shared
 * through static calls, and the fixture puts them back after each test.
 */
#include "levels/GameConfigs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace folio {
namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

using testsupport::LogCapture;

class GameConfigsTest : public ::testing::Test {
protected:
    // Logging stays on because the tests read what was logged; only the console is muted, so
    // expected errors don't clutter the test output.
    void SetUp() override {
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        Application::ResetQuit();
        Log::SetConsoleEnabled(true);
    }
    // Read while the fixture is being built, before a test body can change the root. GoogleTest
    // builds a new fixture for each test, so TearDown restores the root that this test started
    // with.
    const fs::path oldRoot_ = Resources::Root();
};

// Flattens the chapters into one list in play order, so a single vector comparison covers both the
// names and the numbering across chapters.
std::vector<std::string> DisplayNames(const GameConfigs& configs) {
    std::vector<std::string> names;
    for (const Chapter& chapter : configs.chapters)
        for (const Page& page : chapter.pages) names.push_back(page.displayName);
    return names;
}

TEST_F(GameConfigsTest, UnnamedPagesAreNumberedAcrossChapters) {
    // Empty and absent display names are numbered; a named page keeps its name and still counts.
    const char* pages = R"(
        "chapters": [
          {"name": "One", "pages": [{"name": "A", "displayName": ""}, {"name": "B", "displayName": "Bridge"},
                                    {"name": "C"}, {"name": "D", "displayName": ""}]},
          {"name": "Two", "pages": [{"name": "E"}, {"name": "F", "displayName": "Fall"}]}])";
    struct Case {
        const char* format;
        std::vector<std::string> expected;
    };
    // The number is the page's place in the whole book, not in its chapter: E opens chapter Two
    // but is the fifth page, giving "Page 5". Bridge uses up number 2, so C gets 3. Each % in the
    // format takes the same number, and a format without one gives the same name to all unnamed
    // pages.
    const Case cases[] = {
        {"Page %", {"Page 1", "Bridge", "Page 3", "Page 4", "Page 5", "Fall"}},
        {"%-%", {"1-1", "Bridge", "3-3", "4-4", "5-5", "Fall"}},
        {"Untitled", {"Untitled", "Bridge", "Untitled", "Untitled", "Untitled", "Fall"}},
    };
    for (const Case& c : cases) {
        // The pages text starts at the "chapters" key and has no outer braces, so the braces are
        // added here. The format goes in unescaped and must not contain quotes or backslashes.
        const std::string text = std::string("{\"pageDisplayNameFormat\": \"") + c.format + "\"," + pages + "}";
        const auto configs = GameConfigs::Parse(text);
        ASSERT_TRUE(configs) << c.format;
        EXPECT_EQ(DisplayNames(*configs), c.expected) << c.format;
    }
}

TEST_F(GameConfigsTest, PagesPointBackAtTheirChapterAndUnknownKeysAreIgnored) {
    const auto configs = GameConfigs::Parse(R"({
        "version": 7,
        "chapters": [
          {"name": "Doodles", "colour": "red",
           "pages": [{"name": "P1", "thumbnail": "thumbnails/P1", "minTime": 20, "minPortalCount": 3,
                      "chapter": {"name": "Elsewhere"}, "music": "calm"},
                     {"name": "P2"}]},
          {"pages": [{"name": "P3", "minTime": 12.9}]}]})");
    ASSERT_TRUE(configs);
    ASSERT_EQ(configs->chapters.size(), 2u);
    const Page* p1 = configs->GetPage("P1");
    const Page* p2 = configs->GetPage("P2");
    const Page* p3 = configs->GetPage("P3");
    ASSERT_TRUE(p1 && p2 && p3);
    // Compares addresses, not names: the page must point at the chapter object held in this very
    // configuration. The "chapter" key in P1's JSON is one of the ignored ones, so "Elsewhere" has
    // no effect.
    EXPECT_EQ(p1->chapter, &configs->chapters[0]);
    EXPECT_EQ(p3->chapter, &configs->chapters[1]);
    EXPECT_EQ(p1->thumbnail, "thumbnails/P1");
    EXPECT_EQ(p1->minTime, 20);
    EXPECT_EQ(p1->minPortalCount, 3);
    // Absent values read as empty and 0.
    EXPECT_EQ(p2->thumbnail, "");
    EXPECT_EQ(p2->minTime, 0);
    EXPECT_EQ(p2->minPortalCount, 0);
    EXPECT_EQ(configs->chapters[1].name, "");
    // The fraction is dropped, not rounded: 12.9 becomes 12.
    EXPECT_EQ(p3->minTime, 12);
    // No format: unnamed pages get an empty display name.
    EXPECT_EQ(p2->displayName, "");
}

TEST_F(GameConfigsTest, LookUpsWalkThePlayOrder) {
    const auto configs = GameConfigs::Parse(R"({"chapters": [
        {"name": "One", "pages": [{"name": "Intro", "displayName": "first"}, {"name": "Twin"}, {"name": "End1"}]},
        {"name": "Two", "pages": [{"name": "Start2"}, {"name": "Twin", "displayName": "2nd"}, {"name": "intro"}]},
        {"name": "Three", "pages": [{"name": "Last"}]}]})");
    ASSERT_TRUE(configs);
    struct Case {
        const char* id;
        std::optional<std::string> page;  // GetPage: the page's name in chapter/index form
        std::optional<std::string> next;
    };
    // Names match exactly, including case, so "Intro" and "intro" are different pages and "INTRO"
    // is none. An unknown or empty name gives null from both look-ups, and so does asking for the
    // page after the last one.
    const Case cases[] = {
        {"Intro", "One/Intro", "One/Twin"},
        // The last page of a chapter leads to the first page of the next one.
        {"End1", "One/End1", "Two/Start2"},
        {"intro", "Two/intro", "Three/Last"},
        // A shared name finds the earlier page, and the next page is the one after that.
        {"Twin", "One/Twin", "One/End1"},
        {"Last", "Three/Last", std::nullopt},
        {"INTRO", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    // Turns a null page into nullopt so that one comparison handles found and not found. Including
    // the chapter's name tells the two Twin pages apart.
    auto describe = [](const Page* p) -> std::optional<std::string> {
        if (!p) return std::nullopt;
        return p->chapter->name + "/" + p->name;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(configs->GetPage(c.id)), c.page) << c.id;
        EXPECT_EQ(describe(configs->GetNextPage(c.id)), c.next) << c.id;
    }
    EXPECT_EQ(configs->GetPage("Twin")->displayName, "");
}

TEST_F(GameConfigsTest, BrokenConfigurationLogsAndQuitsWithMinusOne) {
    struct Case {
        std::optional<std::string> file;  // nothing: no game_configs resource at all
        const char* reason;               // what the log says went wrong
    };
    // Each reason names the broken value by its path, with indexes counted from 0. The -0.5 case
    // matters because cutting it to a whole number first would give 0 and hide the sign.
    const Case cases[] = {
        {std::nullopt, "'game_configs' not found"},
        {R"({"chapters": [)", "parse error"},
        {R"([1, 2])", "the document is not an object"},
        {R"({"chapters": {"name": "One"}})", "chapters is not a list"},
        {R"({"chapters": [{"name": "One", "pages": 3}]})", "chapters[0].pages is not a list"},
        {R"({"chapters": [{}, {"pages": ["Page1_1"]}]})", "chapters[1].pages[0] is not an object"},
        {R"({"chapters": [{"pages": [{"minTime": "soon"}]}]})", "chapters[0].pages[0].minTime is not a number"},
        {R"({"chapters": [{"pages": [{"name": 11}]}]})", "chapters[0].pages[0].name is not a string"},
        // Pages that would load but could not be played, saved or rated.
        {R"({"chapters": [{"pages": [{"name": "A"}, {"displayName": "B"}]}]})",
         "game_configs: chapters[0].pages[1] has no name"},
        {R"({"chapters": [{"pages": [{"name": ""}]}]})", "chapters[0].pages[0] has no name"},
        {R"({"chapters": [{"pages": [{"name": "A", "minTime": -5}]}]})",
         "game_configs: chapters[0].pages[0].minTime is negative (-5)"},
        {R"({"chapters": [{"pages": [{"name": "A", "minTime": -0.5}]}, {"pages": []}]})", "minTime is negative"},
        {R"({"chapters": [{"pages": [{"name": "A", "minTime": 2000000000}]}]})",
         "chapters[0].pages[0].minTime is 2000000000, more than 86400"},
        {R"({"chapters": [{"pages": [{"name": "A", "minPortalCount": -1}]}]})",
         "chapters[0].pages[0].minPortalCount is negative (-1)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it. Without a file, the new empty folder makes the resource
        // missing.
        if (c.file) std::ofstream(dir.path() / "game_configs.json") << *c.file;
        Resources::SetRoot(dir.path());
        // Clears the request left by the previous case; otherwise a Load that forgot to quit would
        // still pass the checks below.
        Application::ResetQuit();
        LogCapture log;

        const auto configs = GameConfigs::Load();

        EXPECT_FALSE(configs) << c.reason;
        // Stops here when nothing was logged, since back() on an empty list is undefined.
        ASSERT_FALSE(log.errors.empty()) << c.reason;
        EXPECT_EQ(log.errors.back(), "Game configuration issue. Exiting.") << c.reason;
        EXPECT_TRUE(log.Mentions(c.reason)) << c.reason;
        EXPECT_TRUE(Application::IsQuitRequested()) << c.reason;
        EXPECT_EQ(Application::ExitCode(), -1) << c.reason;
    }
}

TEST_F(GameConfigsTest, ShippedConfigurationIsAPlayableSketchbook) {
    LogCapture log;
    const GameConfigs* configs = GameConfigs::Instance();
    ASSERT_TRUE(configs);
    // A second call must hand out the same object, so pointers to its pages stay comparable
    // between callers.
    EXPECT_EQ(GameConfigs::Instance(), configs);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(Application::IsQuitRequested());

    ASSERT_FALSE(configs->chapters.empty());
    ASSERT_FALSE(configs->chapters.front().pages.empty());
    EXPECT_EQ(configs->chapters.front().pages.front().name, "Tutorial1") << "the sketchbook opens on its teaching pages";
    EXPECT_EQ(configs->chapters.back().pages.back().name, "GameWon");

    int shownChapters = 0;
    std::set<std::string> names;
    for (const Chapter& chapter : configs->chapters) {
        // A chapter with an empty name is left out of the count and may have fewer than four
        // pages; its pages are still checked below.
        if (!chapter.name.empty()) {
            ++shownChapters;
            EXPECT_GE(chapter.pages.size(), 4u) << chapter.name;
        }
        for (const Page& page : chapter.pages) {
            // insert reports false for a name already seen. Names must be unique across chapters
            // because GetPage returns the earliest match, which would leave a later twin out of
            // reach.
            EXPECT_TRUE(names.insert(page.name).second) << "repeated page " << page.name;
            EXPECT_FALSE(page.displayName.empty()) << page.name;
            EXPECT_EQ(page.thumbnail, "thumbnails/" + page.name);
            EXPECT_GE(page.minTime, 0) << page.name;
            EXPECT_GE(page.minPortalCount, 0) << page.name;
        }
    }
    EXPECT_GE(shownChapters, 3);
}

}  // namespace
}  // namespace folio
