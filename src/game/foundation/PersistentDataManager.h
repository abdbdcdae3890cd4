#pragma once
// The registry of data persisters and the in-memory store of their records, kept for the whole
// run (nothing is written to disk). A scene transition saves every registered persister before
// leaving, clears the registry before loading and loads after loading.
//
// Registering, unregistering and loading are deferred to the manager's next Update, so a
// persister registered in a frame takes part from the next frame on, and a load asked for in the
// frame a new scene's persisters register reaches them. Saving happens at once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/DataPersister.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace folio {

class PersistentDataManager final : public Component {
    FOLIO_TYPE(PersistentDataManager)
public:
    // The manager: the stored one, else the first found in the loaded scenes, else a new object
    // named "PersistentDataManager" kept across scene loads. Needs a running engine.
    static PersistentDataManager& Instance();
    // True once the manager has been destroyed (the game is shutting down): unregistering stops.
    // A manager made after that (a new engine) clears it.
    static bool quitting() { return s_quitting; }

    // A persister with an empty tag is ignored. A persister that is a component (or any engine
    // object) is dropped by itself when it is destroyed; any other must unregister before it
    // goes.
    static void RegisterPersister(IDataPersister& persister);
    static void UnregisterPersister(IDataPersister& persister);
    // Stores the record of every registered persister that writes (WriteOnly, ReadWrite) under
    // its tag, replacing an older record of that tag.
    static void SaveAllData();
    // In the manager's next Update: hands each registered persister that reads (ReadOnly,
    // ReadWrite) the stored record of its tag, if there is one.
    static void LoadAllData();
    // Empties the registry at once; the store stays.
    static void ClearPersisters();
    // Saves one persister at once, as SaveAllData does.
    static void SetDirty(IDataPersister& persister);

    // A second manager destroys its own object.
    void Awake() override;
    // Runs the deferred actions in the order they were asked for.
    void Update() override;
    void OnDestroy() override;

    // The record stored under `dataTag`, or null.
    const Data<>* StoredData(const std::string& dataTag) const;
    // Registered persisters, in the order they joined.
    size_t persisterCount() const { return m_DataPersisters.size(); }

private:
    struct Registered {
        IDataPersister* persister;
        Ref<Object> owner;  // the persister as an engine object; null for plain persisters
        bool hasOwner;
    };

    void Schedule(std::function<void()> action) { m_schedule.push_back(std::move(action)); }
    void Add(const Registered& entry);
    void Remove(const IDataPersister* persister);
    void Save(IDataPersister& persister);
    void LoadAll();
    // The registered persisters still alive; drops the ones destroyed since.
    std::vector<IDataPersister*> LivePersisters();

    static Ref<PersistentDataManager> s_instance;
    static bool s_quitting;

    std::vector<Registered> m_DataPersisters;
    std::map<std::string, std::shared_ptr<const Data<>>> m_Store;
    std::vector<std::function<void()>> m_schedule;
};

}  // namespace folio
