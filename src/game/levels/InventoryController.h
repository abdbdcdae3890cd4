#pragma once
// The keys Juno carries (plain strings), kept across scene loads through the persistence
// registry under dataSettings' tag: a page's inventory with the same tag as the last one's
// starts with its keys.
//
// InventoryEvent (on any object, listed in inventoryEvents) raises OnAdd when its key is added
// and OnRemove just before it is removed. InventoryChecker (on the exits and doors that need
// keys) tests whether an inventory holds all of its keys, raising OnHasItem or
// OnDoesNotHaveItem.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/DataPersister.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace folio {

class InventoryEvent final : public Component {
    FOLIO_TYPE(InventoryEvent)
public:
    std::string key;
    Event<> OnAdd;
    Event<> OnRemove;
};

class InventoryController final : public Component, public IDataPersister {
    FOLIO_TYPE(InventoryController)
public:
    std::vector<Ref<InventoryEvent>> inventoryEvents;
    DataSettings dataSettings;

    // Adding a key held already does nothing; so does removing one not held.
    void AddItem(std::string key);
    void RemoveItem(std::string key);
    bool HasItem(const std::string& key) const { return m_InventoryItems.count(key) != 0; }
    // Empties the set without raising events.
    void Clear() { m_InventoryItems.clear(); }
    // One log line per held key.
    void Dump();
    // The first event record with `key`, or null.
    InventoryEvent* GetInventoryEvent(const std::string& key) const;
    const std::set<std::string>& items() const { return m_InventoryItems; }

    // Raised after a saved inventory has been loaded.
    int AddInventoryLoadedListener(std::function<void()> listener) {
        return m_OnInventoryLoaded.AddListener(std::move(listener));
    }
    void RemoveInventoryLoadedListener(int id) { m_OnInventoryLoaded.RemoveListener(id); }

    // The first inventory in the loaded scenes, or null.
    static InventoryController* Find();

    DataSettings GetDataSettings() override { return dataSettings; }
    void SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) override;
    std::unique_ptr<Data<>> SaveData() override;
    void LoadData(const Data<>& data) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::set<std::string> m_InventoryItems;
    Event<> m_OnInventoryLoaded;
};

class InventoryChecker final : public Component {
    FOLIO_TYPE(InventoryChecker)
public:
    std::vector<std::string> inventoryItems;
    // The keys comma separated, as a Tiled property can give them ("RedKey, BlueKey"); when
    // not empty, they take the place of inventoryItems as the checker wakes.
    std::string inventoryItemList;
    Event<> OnHasItem;
    Event<> OnDoesNotHaveItem;

    // No inventory: false and no event. Otherwise the first key not held raises
    // OnDoesNotHaveItem and gives false; all held (also none asked for) raises OnHasItem.
    bool CheckInventory(const InventoryController* inventory);

    void Awake() override;
};

}  // namespace folio
