/*
 * Checks that an object's runtime tags start from its MultiTags list plus its engine tag, can then
 * change on their own, and can be searched across objects. Both tests build their objects through
 * one helper and query them straight after, without running a frame, so activation, tag edits and
 * destruction must take effect at once.
 */
#include "world/MultiTags.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

GameObject* Tagged(std::string_view name, std::string_view engineTag, std::vector<std::string> tags) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(engineTag);
    // The list is filled while the object is inactive, so it is already complete when activation
    // reads it.
    go->SetActive(false);
    go->AddComponent<MultiTags>()->tags = std::move(tags);
    go->SetActive(true);
    return go;
}

TEST(MultiTags, RuntimeSetHoldsSceneTagsAndEngineTag) {
    Engine engine;
    GameObject* wall = Tagged("Wall", "Untagged", {"NoMainPortals"});
    GameObject* plain = Tagged("Plain", "NoPortals", {});
    GameObject* bare = GameObject::Create("Bare");
    bare->SetTag("NoPortals");

    EXPECT_TRUE(MultiTagsHelperMethods::HasTag(wall, "NoMainPortals"));
    EXPECT_FALSE(MultiTagsHelperMethods::HasTag(wall, "NoSecondaryPortals"));
    EXPECT_TRUE(MultiTagsHelperMethods::HasTag(plain, "NoPortals"));  // engine tag joins the set
    EXPECT_FALSE(MultiTagsHelperMethods::HasTag(bare, "NoPortals"));  // no MultiTags: no multi-tags

    MultiTagsHelperMethods::AddTag(wall, "NoSecondaryPortals");
    MultiTagsHelperMethods::RemoveTag(wall, "NoMainPortals");
    EXPECT_TRUE(MultiTagsHelperMethods::HasTag(wall, "NoSecondaryPortals"));
    EXPECT_FALSE(MultiTagsHelperMethods::HasTag(wall, "NoMainPortals"));
    // Runtime edits leave the authored list alone: it still holds the removed tag and lacks the
    // added one.
    EXPECT_EQ(wall->GetComponent<MultiTags>()->tags, std::vector<std::string>{"NoMainPortals"});
}

TEST(MultiTags, SearchesAndDestroyedObjects) {
    Engine engine;
    GameObject* a = Tagged("A", "Untagged", {"Red"});
    GameObject* b = Tagged("B", "Untagged", {"Red", "Blue"});
    EXPECT_EQ(MultiTags::FindWithMultiTag("Red"), a);
    EXPECT_EQ(MultiTags::CountObjectsWithMultiTag("Red"), 2);
    // Stops here when nothing is found, since the next line dereferences the optional.
    ASSERT_TRUE(MultiTags::FindObjectsWithMultiTag("Blue"));
    EXPECT_EQ(*MultiTags::FindObjectsWithMultiTag("Blue"), std::vector<GameObject*>{b});
    EXPECT_FALSE(MultiTags::FindObjectsWithMultiTag("Green").has_value());

    // Taken before Destroy, so the lookup needs nothing from the destroyed object.
    const int id = b->GetInstanceID();
    Object::Destroy(b);
    EXPECT_EQ(MultiTags::Lookup(id), nullptr);
    EXPECT_EQ(MultiTags::CountObjectsWithMultiTag("Red"), 1);
}

}  // namespace
}  // namespace folio
