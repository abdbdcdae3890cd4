/*
 * Persisters come in through static calls that find the one manager and either act at once or
 * queue an action for its next Update. Saving asks a persister for a record and puts it in a map
 * under its tag; loading looks the tag up and hands the record back. The registry holds plain
 * pointers, so each entry also carries a weak engine reference where it has one, and
 * LivePersisters prunes dead entries before any bulk save or load.
 */
#include "foundation/PersistentDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>

namespace folio {

FOLIO_REGISTER(PersistentDataManager) {}

// -- DataSettings -------------------------------------------------------------------------------

const char* PersistenceTypeName(PersistenceType type) {
    switch (type) {
        case PersistenceType::DoNotPersist: return "DoNotPersist";
        case PersistenceType::ReadOnly: return "ReadOnly";
        case PersistenceType::WriteOnly: return "WriteOnly";
        case PersistenceType::ReadWrite: return "ReadWrite";
    }
    return "DoNotPersist";
}

std::string NewGuidText() {
    // Seeded once from the device: tags only need to differ, not to be reproducible.
    static std::mt19937_64 generator{std::random_device{}()};
    const uint64_t high = generator();
    const uint64_t low = generator();
    // Version 4 (random) and the RFC 4122 variant.
    const uint64_t versioned = (high & ~0xF000ull) | 0x4000ull;
    // Clears the top two bits of the low half and sets them to binary 10. A leading group of ffff
    // becomes bfff, and 0000 becomes 8000, so the fourth group starts with 8, 9, a or b.
    const uint64_t varianted = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
    // 32 hex digits, 4 hyphens and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(versioned >> 32),
                  static_cast<unsigned long long>((versioned >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(versioned & 0xFFFF), static_cast<unsigned long long>(varianted >> 48),
                  static_cast<unsigned long long>(varianted & 0xFFFFFFFFFFFFull));
    return text;
}

std::string DataSettings::ToString() const { return dataTag + " " + PersistenceTypeName(persistenceType); }

void to_json(nlohmann::json& j, const DataSettings& settings) {
    j = nlohmann::json{{"dataTag", settings.dataTag}, {"persistenceType", static_cast<int>(settings.persistenceType)}};
}

void from_json(const nlohmann::json& j, DataSettings& settings) {
    // An absent key leaves the member as the caller had it, which for a fresh DataSettings is its
    // newly generated tag.
    if (auto it = j.find("dataTag"); it != j.end()) settings.dataTag = it->get<std::string>();
    if (auto it = j.find("persistenceType"); it != j.end()) {
        const int type = it->get<int>();
        // Checked before the cast, so a number such as 4 throws instead of becoming an enum value
        // that no name or test matches.
        if (type < 0 || type > 3) throw std::invalid_argument("persistenceType must be 0 to 3");
        settings.persistenceType = static_cast<PersistenceType>(type);
    }
}

// -- PersistentDataManager ----------------------------------------------------------------------

namespace {
bool Writes(PersistenceType t) { return t == PersistenceType::WriteOnly || t == PersistenceType::ReadWrite; }
bool Reads(PersistenceType t) { return t == PersistenceType::ReadOnly || t == PersistenceType::ReadWrite; }
}  // namespace

Ref<PersistentDataManager> PersistentDataManager::s_instance;
bool PersistentDataManager::s_quitting = false;

PersistentDataManager& PersistentDataManager::Instance() {
    if (PersistentDataManager* stored = s_instance.get()) return *stored;
    PersistentDataManager* manager = FindObjectOfType<PersistentDataManager>();
    if (!manager) {
        GameObject* go = GameObject::Create("PersistentDataManager");
        DontDestroyOnLoad(go);
        manager = go->AddComponent<PersistentDataManager>();
    }
    // A new manager: whatever shut the last one down is over.
    s_instance = manager;
    s_quitting = false;
    return *manager;
}

void PersistentDataManager::Awake() {
    if (&Instance() != this) Destroy(gameObject());
}

void PersistentDataManager::OnDestroy() {
    // Only the stored manager going down counts as quitting. A duplicate removed by Awake leaves
    // the flag alone.
    if (s_instance == this) s_quitting = true;
}

void PersistentDataManager::Update() {
    if (m_schedule.empty()) return;
    // Actions scheduled by these actions wait for the next frame.
    std::vector<std::function<void()>> actions;
    // Swapping empties m_schedule before any action runs, so an action that calls Schedule cannot
    // invalidate the iterators of the loop below.
    actions.swap(m_schedule);
    for (auto& action : actions) action();
}

void PersistentDataManager::RegisterPersister(IDataPersister& persister) {
    // Tested before Instance is called, so an untagged persister does not bring a manager into
    // being.
    if (persister.GetDataSettings().dataTag.empty()) return;
    PersistentDataManager& manager = Instance();
    // A cast across to Object, which is null for a persister that is not an engine object.
    auto* owner = dynamic_cast<Object*>(&persister);
    // hasOwner is kept apart from the reference because a null owner alone could mean either a
    // plain persister or a destroyed one.
    const Registered entry{&persister, Ref<Object>(owner), owner != nullptr};
    manager.Schedule([&manager, entry] { manager.Add(entry); });
}

void PersistentDataManager::UnregisterPersister(IDataPersister& persister) {
    // Without this return, Instance could build a new manager during shutdown just to remove an
    // entry.
    if (s_quitting) return;
    PersistentDataManager& manager = Instance();
    IDataPersister* target = &persister;
    // The pointer is only compared in Remove, not dereferenced, so the persister may already be
    // gone when the action runs.
    manager.Schedule([&manager, target] { manager.Remove(target); });
}

void PersistentDataManager::SaveAllData() {
    PersistentDataManager& manager = Instance();
    // Runs in joining order, so when two writing persisters share a tag the later one's record is
    // the one kept.
    for (IDataPersister* p : manager.LivePersisters()) manager.Save(*p);
}

void PersistentDataManager::LoadAllData() {
    PersistentDataManager& manager = Instance();
    manager.Schedule([&manager] { manager.LoadAll(); });
}

// Leaves m_schedule untouched: a registration still waiting there joins the emptied registry at
// the next Update.
void PersistentDataManager::ClearPersisters() { Instance().m_DataPersisters.clear(); }

// Needs no registration, but the persister's type and tag still decide in Save whether anything is
// stored.
void PersistentDataManager::SetDirty(IDataPersister& persister) { Instance().Save(persister); }

const Data<>* PersistentDataManager::StoredData(const std::string& dataTag) const {
    auto it = m_Store.find(dataTag);
    return it == m_Store.end() ? nullptr : it->second.get();
}

void PersistentDataManager::Add(const Registered& entry) {
    if (entry.hasOwner && !entry.owner) return;  // destroyed before it could join
    // Registering the same persister twice keeps one entry, in its first place, so it is saved and
    // loaded once per pass.
    const bool known = std::any_of(m_DataPersisters.begin(), m_DataPersisters.end(),
                                   [&](const Registered& r) { return r.persister == entry.persister; });
    if (!known) m_DataPersisters.push_back(entry);
}

void PersistentDataManager::Remove(const IDataPersister* persister) {
    std::erase_if(m_DataPersisters, [&](const Registered& r) { return r.persister == persister; });
}

std::vector<IDataPersister*> PersistentDataManager::LivePersisters() {
    std::erase_if(m_DataPersisters, [](const Registered& r) { return r.hasOwner && !r.owner; });
    std::vector<IDataPersister*> live;
    live.reserve(m_DataPersisters.size());
    // The result is a separate list, so a persister that changes the registry while being saved or
    // loaded does not disturb the caller's loop.
    for (const Registered& r : m_DataPersisters) live.push_back(r.persister);
    return live;
}

void PersistentDataManager::Save(IDataPersister& persister) {
    const DataSettings settings = persister.GetDataSettings();
    if (!Writes(settings.persistenceType) || settings.dataTag.empty()) return;
    // The map takes ownership of the new record and drops its share in the old one.
    m_Store[settings.dataTag] = persister.SaveData();
}

void PersistentDataManager::LoadAll() {
    for (IDataPersister* p : LivePersisters()) {
        const DataSettings settings = p->GetDataSettings();
        if (!Reads(settings.persistenceType) || settings.dataTag.empty()) continue;
        auto it = m_Store.find(settings.dataTag);
        if (it == m_Store.end() || !it->second) continue;
        // Held here: a persister that saves while loading may replace the stored record.
        const std::shared_ptr<const Data<>> record = it->second;
        p->LoadData(*record);
    }
}

}  // namespace folio
