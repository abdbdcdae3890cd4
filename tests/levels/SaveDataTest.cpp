/*
 * Checks the table of page results against a small plan of three pages in two chapters and a
 * preferences file in a temporary directory. Loading builds one record per planned page from five
 * stored keys, and saving replaces a page's record and then writes the whole table back to the
 * preferences. Several tests load after setting keys by hand, or close and reopen the store, to
 * tell what sits in memory from what reached the file. The last test leaves the small plan aside
 * and looks at the shared instance with the game's own plan.
 */
#include "levels/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "levels/GameConfigs.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace folio {
namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

using testsupport::LogCapture;

// A stored key is the page name followed directly by one of these, as in "Page1_2_time".
const char* const k_Suffixes[] = {"_IsPlayed", "_time", "_portalCount", "_starCount", "_hasPortalTrophy"};

class SaveDataTest : public ::testing::Test {
protected:
    // Closing first lets go of any store left open by an earlier test, so that the reads and
    // writes that follow go to this test's own file.
    void SetUp() override {
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(false);
        PlayerPrefs::Close();
        PlayerPrefs::Open(prefsFile());
        configs_ = GameConfigs::Parse(R"({"chapters": [
            {"name": "One", "pages": [{"name": "Page1_1"}, {"name": "Page1_2"}]},
            {"name": "Two", "pages": [{"name": "Page2_1"}]}]})");
        ASSERT_TRUE(configs_);
    }
    // This runs before the fixture's members are destroyed, so the store is closed while its
    // directory still exists.
    void TearDown() override {
        PlayerPrefs::Close();
        Log::SetConsoleEnabled(true);
    }
    fs::path prefsFile() const { return dir_.path() / "prefs.json"; }

    TempDir dir_;
    std::unique_ptr<GameConfigs> configs_;
};

// Builds the record of a passed page. It is marked as played whatever the other values are, so a
// caller cannot use it for an unplayed one.
LevelData Result(const char* page, int stars, int seconds, int portals, bool trophy) {
    LevelData d;
    d.m_name = page;
    d.m_isPlayed = true;
    d.m_starCount = stars;
    d.m_time = seconds;
    d.m_portalCount = portals;
    d.m_hasPortalTrophy = trophy;
    return d;
}

// With nothing stored, the records come from the plan alone: three pages in plan order across both
// chapters, with zeros and false flags.
TEST_F(SaveDataTest, FreshStoreGivesEveryPageAnUnplayedRecord) {
    LogCapture log;
    const auto data = SaveData::Load(configs_.get());
    EXPECT_EQ(log.others, std::vector<std::string>{"creating new SaveData instance"});

    std::vector<std::string> names;
    for (const LevelData& d : data->levels()) {
        names.push_back(d.m_name);
        EXPECT_FALSE(d.m_isPlayed) << d.m_name;
        EXPECT_EQ(d.m_time, 0) << d.m_name;
        EXPECT_EQ(d.m_portalCount, 0) << d.m_name;
        EXPECT_EQ(d.m_starCount, 0) << d.m_name;
        EXPECT_FALSE(d.m_hasPortalTrophy) << d.m_name;
        // Comparing addresses shows that the lookup returns the record inside the table and not a
        // copy of it.
        EXPECT_EQ(data->GetLevelData(d.m_name), &d);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Page1_1", "Page1_2", "Page2_1"}));
    // The main menu is a scene but not a page.
    EXPECT_EQ(data->GetLevelData("MainMenu"), nullptr);
    // Names are matched with their case, so "page1_1" does not find "Page1_1".
    EXPECT_EQ(data->GetLevelData("page1_1"), nullptr);
}

TEST_F(SaveDataTest, RecordsReadTheStoredValuesAndAnyNonZeroFlagIsTrue) {
    struct Case {
        int stored;
        bool flag;
    };
    // Flags are stored as integers, so 2 and -1 count as true just as 1 does.
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("Page1_2_IsPlayed", c.stored);
        PlayerPrefs::SetInt("Page1_2_hasPortalTrophy", c.stored);
        PlayerPrefs::SetInt("Page1_2_time", 73);
        PlayerPrefs::SetInt("Page1_2_portalCount", 4);
        PlayerPrefs::SetInt("Page1_2_starCount", 2);
        const auto data = SaveData::Load(configs_.get());
        const LevelData* d = data->GetLevelData("Page1_2");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->m_isPlayed, c.flag) << c.stored;
        EXPECT_EQ(d->m_hasPortalTrophy, c.flag) << c.stored;
        EXPECT_EQ(d->m_time, 73);
        EXPECT_EQ(d->m_portalCount, 4);
        EXPECT_EQ(d->m_starCount, 2);
        // Page1_1 has no keys here, which shows that one page's values do not spill into another's
        // record.
        EXPECT_FALSE(data->GetLevelData("Page1_1")->m_isPlayed);
    }
}

TEST_F(SaveDataTest, SaveKeepsTheLastPassEvenWhenWorseAndReachesTheDisk) {
    auto data = SaveData::Load(configs_.get());
    // Taken before both saves, so the checks below also prove that saving updates the record in
    // place and keeps this pointer valid.
    const LevelData* record = data->GetLevelData("Page1_1");
    data->Save(Result("Page1_1", 3, 40, 2, true));
    // Capturing starts after the first save, so exactly one message is expected from the second.
    LogCapture log;
    data->Save(Result("Page1_1", 1, 95, 7, false));
    EXPECT_EQ(log.others, std::vector<std::string>{"Saving Data"});

    // Readers holding the record see the new result.
    EXPECT_EQ(record->m_starCount, 1);
    EXPECT_EQ(record->m_time, 95);

    // Reopening the file makes the values below come from disk and not from the store's memory.
    PlayerPrefs::Close();
    PlayerPrefs::Open(prefsFile());
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_1_IsPlayed"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_1_starCount"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_1_time"), 95);
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_1_portalCount"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_1_hasPortalTrophy"), 0);
    const auto reloaded = SaveData::Load(configs_.get());
    EXPECT_EQ(reloaded->GetLevelData("Page1_1")->m_starCount, 1);
}

TEST_F(SaveDataTest, EverySaveWritesAllFiveKeysOfEveryPage) {
    auto data = SaveData::Load(configs_.get());
    // Written behind the table's back after loading: the next save puts the record's value back.
    PlayerPrefs::SetInt("Page2_1_IsPlayed", 1);
    data->Save(Result("Page1_2", 2, 30, 1, true));

    // Three pages with five suffixes each make fifteen keys, though just one page was passed.
    for (const char* page : {"Page1_1", "Page1_2", "Page2_1"})
        for (const char* suffix : k_Suffixes)
            EXPECT_TRUE(PlayerPrefs::HasKey(std::string(page) + suffix)) << page << suffix;
    EXPECT_EQ(PlayerPrefs::GetInt("Page2_1_IsPlayed"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_1_starCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Page1_2_starCount"), 2);
}

// A page outside the plan is appended and not dropped: three planned records plus "Bonus" make
// four.
TEST_F(SaveDataTest, SavingAnUnknownPageAddsItsRecord) {
    auto data = SaveData::Load(configs_.get());
    data->Save(Result("Bonus", 3, 10, 0, true));
    ASSERT_TRUE(data->GetLevelData("Bonus"));
    EXPECT_EQ(data->GetLevelData("Bonus")->m_starCount, 3);
    EXPECT_EQ(data->levels().size(), 4u);
    EXPECT_EQ(PlayerPrefs::GetInt("Bonus_starCount"), 3);
}

// Loading takes A and B, meets A again, logs one error naming it and stops there. C comes after
// the repeat and so gets no record, which leaves two.
TEST_F(SaveDataTest, RepeatedPageNameStopsLoadingAtTheSecondOccurrence) {
    const auto configs = GameConfigs::Parse(R"({"chapters": [
        {"name": "One", "pages": [{"name": "A"}, {"name": "B"}]},
        {"name": "Two", "pages": [{"name": "A"}, {"name": "C"}]}]})");
    ASSERT_TRUE(configs);
    LogCapture log;
    const auto data = SaveData::Load(configs.get());

    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("'A'"), std::string::npos) << log.errors[0];
    ASSERT_EQ(data->levels().size(), 2u);
    EXPECT_TRUE(data->GetLevelData("A"));
    EXPECT_TRUE(data->GetLevelData("B"));
    EXPECT_FALSE(data->GetLevelData("C"));
}

// Two calls must give the same object, and it must hold a record for each page of the game's own
// plan, not of the fixture's small one.
TEST_F(SaveDataTest, InstanceHoldsTheShippedPages) {
    SaveData& data = SaveData::Instance();
    EXPECT_EQ(&SaveData::Instance(), &data);
    const GameConfigs* configs = GameConfigs::Instance();
    ASSERT_TRUE(configs);
    for (const Chapter& chapter : configs->chapters)
        for (const Page& page : chapter.pages) EXPECT_TRUE(data.GetLevelData(page.name)) << page.name;
}

}  // namespace
}  // namespace folio
