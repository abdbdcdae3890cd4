/*
 * Keeps one record per page in memory and mirrors the table to the preference store. Instance
 * builds it once through Load, which passes each configured page through ReadRecord and Add.
 * Later, readers look records up by name, while Save changes one record and writes them all out.
 * The deque owns the records and the map only points at them, so new ones must go in through Add
 * to keep both in step.
 */
#include "levels/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "levels/GameConfigs.h"

namespace folio {

namespace {

// These suffixes are part of the save format: after changing one, values stored under the old key
// are no longer found and read as 0.
constexpr const char* k_IsPlayed = "_IsPlayed";
constexpr const char* k_Time = "_time";
constexpr const char* k_PortalCount = "_portalCount";
constexpr const char* k_StarCount = "_starCount";
constexpr const char* k_HasPortalTrophy = "_hasPortalTrophy";

int ReadInt(const std::string& page, const char* suffix) { return PlayerPrefs::GetInt(page + suffix, 0); }
bool ReadBool(const std::string& page, const char* suffix) { return ReadInt(page, suffix) != 0; }

LevelData ReadRecord(const std::string& page) {
    LevelData record;
    record.m_name = page;
    record.m_isPlayed = ReadBool(page, k_IsPlayed);
    record.m_time = ReadInt(page, k_Time);
    record.m_portalCount = ReadInt(page, k_PortalCount);
    record.m_starCount = ReadInt(page, k_StarCount);
    record.m_hasPortalTrophy = ReadBool(page, k_HasPortalTrophy);
    return record;
}

}  // namespace

SaveData& SaveData::Instance() {
    static std::unique_ptr<SaveData> s_Instance;
    // The configuration is read only at this point, so it must be available before the first call;
    // with none, the run's table starts empty.
    if (!s_Instance) s_Instance = Load(GameConfigs::Instance());
    return *s_Instance;
}

std::unique_ptr<SaveData> SaveData::Load(const GameConfigs* configs) {
    Debug::Log("creating new SaveData instance");
    auto data = std::make_unique<SaveData>();
    if (!configs) return data;
    for (const Chapter& chapter : configs->chapters) {
        for (const Page& page : chapter.pages) {
            if (!data->Add(ReadRecord(page.name))) {
                Debug::LogError("SaveData: the page name '" + page.name +
                                "' appears twice in the game configuration; the pages from there on have no record");
                return data;
            }
        }
    }
    return data;
}

bool SaveData::Add(LevelData record) {
    if (m_byName.contains(record.m_name)) return false;
    LevelData& stored = m_levels.emplace_back(std::move(record));
    // The key comes from stored because record has been moved from. The pointer stays good, since
    // adding at a deque's end does not move its elements.
    m_byName.emplace(stored.m_name, &stored);
    return true;
}

void SaveData::Save(const LevelData& newLevelData) {
    if (auto it = m_byName.find(newLevelData.m_name); it != m_byName.end()) *it->second = newLevelData;
    else Add(newLevelData);
    WriteToPrefs();
}

void SaveData::WriteToPrefs() const {
    Debug::Log("Saving Data");
    for (const LevelData& record : m_levels) {
        const std::string& page = record.m_name;
        PlayerPrefs::SetInt(page + k_IsPlayed, record.m_isPlayed ? 1 : 0);
        PlayerPrefs::SetInt(page + k_PortalCount, record.m_portalCount);
        PlayerPrefs::SetInt(page + k_Time, record.m_time);
        PlayerPrefs::SetInt(page + k_StarCount, record.m_starCount);
        PlayerPrefs::SetInt(page + k_HasPortalTrophy, record.m_hasPortalTrophy ? 1 : 0);
    }
    PlayerPrefs::Save();
}

const LevelData* SaveData::GetLevelData(std::string_view levelName) const {
    // The map's keys are std::string with the default hash, so the view is copied into a string
    // for the lookup.
    auto it = m_byName.find(std::string(levelName));
    return it == m_byName.end() ? nullptr : it->second;
}

}  // namespace folio
