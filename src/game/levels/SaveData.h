#pragma once
// The player's results per page, kept in the preference store.
//
// Store keys, P being a page's name: P + "_IsPlayed", P + "_time", P + "_portalCount",
// P + "_starCount", P + "_hasPortalTrophy", all ints (booleans as 1 and 0; any value other
// than 0 reads as true; a missing key reads as 0). The continue point "CurrentLevel" is read
// and written by the page sequencing, not here.
//
// The table is read from the store once per run and written back whole after every pass, so
// the store always holds the last result of each page, not the best one.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace folio {

class GameConfigs;

struct LevelData {
    std::string m_name;  // the page's name; the table key
    bool m_isPlayed = false;
    int m_time = 0;         // seconds used in the last pass
    int m_portalCount = 0;  // portals created in the last pass
    int m_starCount = 0;    // 0 to 3
    bool m_hasPortalTrophy = false;
};

class SaveData {
public:
    // The run's table, loaded on the first read for the pages of GameConfigs::Instance().
    static SaveData& Instance();

    // Logs "creating new SaveData instance" and reads one record per page of `configs` from the
    // store, chapter by chapter. A page name seen a second time stops the loading there with a
    // logged error; the table keeps the records made so far. Null `configs` gives an empty table.
    static std::unique_ptr<SaveData> Load(const GameConfigs* configs);

    SaveData() = default;
    // The name index points into the records: a copy would point into the original.
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    // Inserts or replaces the record of `newLevelData.m_name`, then WriteToPrefs. A replaced
    // record keeps its address, so readers holding it see the new values.
    void Save(const LevelData& newLevelData);
    // Logs "Saving Data", writes the five keys of every record and flushes the store to disk.
    void WriteToPrefs() const;
    // The record of a page; null for a name with no record (a scene that is not a page). The
    // pointer stays valid as long as the table.
    const LevelData* GetLevelData(std::string_view levelName) const;

    // Every record, in the order they were added (the play order of the configuration).
    const std::deque<LevelData>& levels() const { return m_levels; }

private:
    // False when the table already holds a record of that name.
    bool Add(LevelData record);

    std::deque<LevelData> m_levels;  // a deque keeps records in place as it grows
    std::unordered_map<std::string, LevelData*> m_byName;
};

}  // namespace folio
