#pragma once
// Several tags on one object. The engine gives an object a single tag; level objects need more
// (a wall may refuse only the main portal), so MultiTags keeps a set of tag names per object
// and a registry by instance id lets any code ask for them.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folio {

class MultiTags : public Component {
    FOLIO_TYPE(MultiTags)
public:
    // The tags given in the scene; the run-time set starts from these and the engine tag.
    std::vector<std::string> tags;
    // The object's tags at run time.
    std::set<std::string, std::less<>> localTagList;

    void Awake() override;
    void OnDestroy() override;

    // Searches over every live MultiTags; nothing in the game calls them, they serve scripts
    // and tests. FindObjectsWithMultiTag gives nothing (not an empty list) when none match.
    static GameObject* FindWithMultiTag(std::string_view tag);
    static std::optional<std::vector<GameObject*>> FindObjectsWithMultiTag(std::string_view tag);
    static int CountObjectsWithMultiTag(std::string_view tag);

    // The registered component of the object with this instance id, or null.
    static MultiTags* Lookup(int instanceId);

private:
    static std::unordered_map<int, MultiTags*>& Registry();
    // Registration order, so that searches are stable.
    static std::vector<MultiTags*>& Ordered();
    int m_registeredId = 0;
};

// Multi-tag queries on any object; an object without a MultiTags has no multi-tags at all,
// whatever its engine tag.
namespace MultiTagsHelperMethods {
bool HasTag(const GameObject* go, std::string_view tagToCheck);
void AddTag(const GameObject* go, std::string_view newTag);
void RemoveTag(const GameObject* go, std::string_view tag);
}  // namespace MultiTagsHelperMethods

}  // namespace folio
