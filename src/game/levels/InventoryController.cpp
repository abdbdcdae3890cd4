/*
 * Holds a set of string keys, raises per-key events when one comes or goes, and hands the set to
 * the persistence registry as one record. LoadData puts restored keys in through AddItem, so they
 * raise OnAdd like fresh ones. The checker turns its comma-separated list into keys in Awake, and
 * CheckInventory later compares them with the inventory passed to it.
 */
#include "levels/InventoryController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "foundation/PersistentDataManager.h"

namespace folio {

FOLIO_REGISTER(InventoryEvent) {
    type.Field("key", &InventoryEvent::key);
    type.Field("OnAdd", &InventoryEvent::OnAdd);
    type.Field("OnRemove", &InventoryEvent::OnRemove);
}

FOLIO_REGISTER(InventoryController) {
    type.Field("inventoryEvents", &InventoryController::inventoryEvents);
    type.Field("dataSettings", &InventoryController::dataSettings);
    type.Operation("AddItem", &InventoryController::AddItem);
    type.Operation("RemoveItem", &InventoryController::RemoveItem);
    type.Operation("Clear", &InventoryController::Clear);
    type.Operation("Dump", &InventoryController::Dump);
}

FOLIO_REGISTER(InventoryChecker) {
    type.Field("inventoryItems", &InventoryChecker::inventoryItems);
    type.Field("inventoryItemList", &InventoryChecker::inventoryItemList);
    type.Field("OnHasItem", &InventoryChecker::OnHasItem);
    type.Field("OnDoesNotHaveItem", &InventoryChecker::OnDoesNotHaveItem);
}

// The key goes in before OnAdd is raised, so a listener that asks HasItem already gets true. A
// failed insert means the key was held, and no event follows.
void InventoryController::AddItem(std::string key) {
    if (!m_InventoryItems.insert(key).second) return;
    if (InventoryEvent* e = GetInventoryEvent(key)) e->OnAdd.Invoke();
}

void InventoryController::RemoveItem(std::string key) {
    if (!HasItem(key)) return;
    // OnRemove runs while the key is still in the set, so its listeners still see it as held.
    if (InventoryEvent* e = GetInventoryEvent(key)) e->OnRemove.Invoke();
    m_InventoryItems.erase(key);
}

void InventoryController::Dump() {
    for (const std::string& key : m_InventoryItems) Debug::Log(key);
}

InventoryEvent* InventoryController::GetInventoryEvent(const std::string& key) const {
    // Empty references are skipped. With two records for one key, the first in the list is the one
    // raised.
    for (const Ref<InventoryEvent>& e : inventoryEvents)
        if (e && e->key == key) return e.get();
    return nullptr;
}

InventoryController* InventoryController::Find() { return FindObjectOfType<InventoryController>(); }

void InventoryController::SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) {
    dataSettings.dataTag = std::string(dataTag);
    dataSettings.persistenceType = persistenceType;
}

std::unique_ptr<Data<>> InventoryController::SaveData() {
    return std::make_unique<Data<std::set<std::string>>>(m_InventoryItems);
}

void InventoryController::LoadData(const Data<>& data) {
    // The cast has to name the same type that SaveData wraps. A record of another type leaves the
    // set as it was and raises no loaded event.
    const auto* saved = dynamic_cast<const Data<std::set<std::string>>*>(&data);
    if (!saved) {
        Debug::LogWarning("InventoryController " + gameObject()->name() + ": the record stored under '" +
                          dataSettings.dataTag + "' is not an inventory; keeping the keys held");
        return;
    }
    // Merges rather than replaces: keys held before stay, and they raise no second OnAdd.
    for (const std::string& key : saved->value) AddItem(key);
    m_OnInventoryLoaded.Invoke();
}

void InventoryController::OnEnable() { PersistentDataManager::RegisterPersister(*this); }

void InventoryController::OnDisable() {
    if (!dataSettings.dataTag.empty()) PersistentDataManager::UnregisterPersister(*this);
}

void InventoryChecker::Awake() {
    if (inventoryItemList.empty()) return;
    inventoryItems.clear();
    std::string item;
    // Trims spaces at both ends and drops blank pieces: "Red Key, ,Blue" gives "Red Key" and
    // "Blue".
    auto flush = [&] {
        const auto first = item.find_first_not_of(' ');
        if (first != std::string::npos)
            inventoryItems.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
        item.clear();
    };
    for (const char c : inventoryItemList) {
        if (c == ',') flush();
        else item += c;
    }
    // The last key has no comma after it, so it is flushed here.
    flush();
}

bool InventoryChecker::CheckInventory(const InventoryController* inventory) {
    if (!inventory) return false;
    for (const std::string& key : inventoryItems)
        if (!inventory->HasItem(key)) {
            OnDoesNotHaveItem.Invoke();
            return false;
        }
    OnHasItem.Invoke();
    return true;
}

}  // namespace folio
