/*
 * Keeps a map from instance id to component for direct lookups and a vector of the same components
 * for searches by tag. Awake fills the run-time tag set and enters both containers, and OnDestroy
 * leaves both. The helper functions at the end go through Lookup, so an object whose component has
 * not yet awoken counts as having no tags.
 */
#include "world/MultiTags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(MultiTags) { type.Field("tags", &MultiTags::tags); }

std::unordered_map<int, MultiTags*>& MultiTags::Registry() {
    static std::unordered_map<int, MultiTags*> registry;
    return registry;
}

std::vector<MultiTags*>& MultiTags::Ordered() {
    static std::vector<MultiTags*> ordered;
    return ordered;
}

void MultiTags::Awake() {
    localTagList.insert(tags.begin(), tags.end());
    // The engine tag is copied once here, so a later change to it does not reach the set.
    localTagList.insert(gameObject()->tag());
    // The id is kept so that OnDestroy erases under the very key used here.
    m_registeredId = gameObject()->GetInstanceID();
    Registry()[m_registeredId] = this;
    Ordered().push_back(this);
}

void MultiTags::OnDestroy() {
    auto& r = Registry();
    // A second MultiTags on the same object would have overwritten this entry, so it is erased
    // only while it still points here.
    if (auto it = r.find(m_registeredId); it != r.end() && it->second == this) r.erase(it);
    std::erase(Ordered(), this);
}

MultiTags* MultiTags::Lookup(int instanceId) {
    auto& r = Registry();
    auto it = r.find(instanceId);
    return it == r.end() ? nullptr : it->second;
}

// The first match in registration order wins; whether the object is active is not checked.
GameObject* MultiTags::FindWithMultiTag(std::string_view tag) {
    for (MultiTags* m : Ordered())
        if (m->localTagList.contains(tag)) return m->gameObject();
    return nullptr;
}

std::optional<std::vector<GameObject*>> MultiTags::FindObjectsWithMultiTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (MultiTags* m : Ordered())
        if (m->localTagList.contains(tag)) found.push_back(m->gameObject());
    if (found.empty()) return std::nullopt;
    return found;
}

int MultiTags::CountObjectsWithMultiTag(std::string_view tag) {
    return static_cast<int>(std::count_if(Ordered().begin(), Ordered().end(),
                                          [&](const MultiTags* m) { return m->localTagList.contains(tag); }));
}

namespace MultiTagsHelperMethods {

bool HasTag(const GameObject* go, std::string_view tagToCheck) {
    const MultiTags* m = go ? MultiTags::Lookup(go->GetInstanceID()) : nullptr;
    return m && m->localTagList.contains(tagToCheck);
}

void AddTag(const GameObject* go, std::string_view newTag) {
    if (MultiTags* m = go ? MultiTags::Lookup(go->GetInstanceID()) : nullptr)
        m->localTagList.insert(std::string(newTag));
}

void RemoveTag(const GameObject* go, std::string_view tag) {
    if (MultiTags* m = go ? MultiTags::Lookup(go->GetInstanceID()) : nullptr) {
        // The transparent comparator lets find take the string_view without building a string.
        if (auto it = m->localTagList.find(tag); it != m->localTagList.end()) m->localTagList.erase(it);
    }
}

}  // namespace MultiTagsHelperMethods

}  // namespace folio
