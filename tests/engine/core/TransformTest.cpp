/*
 * Tests how positions, angles and scales combine along a chain of parents, and how the tree is
 * changed, searched and observed. The fixture supplies the engine that objects need, and small
 * helpers build nodes and compare vectors. Most tests set local values, read the world values back
 * and then go the other way, so that both directions of the conversion are covered.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fixtures/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace folio {
namespace {

// Sines and cosines make the results inexact, so each axis may be off by a small fixed amount.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

Transform* Node(std::string_view name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->transform();
}

class TransformTest : public ::testing::Test {
protected:
    Engine m_engine;
};

// Scale comes first, then rotation, then the parent's position. The child's (1, 0) doubles to (2,
// 0), turns by 90 degrees to (0, 2) and moves by (1, 2) to (1, 4). SetPosition undoes this: (3, 2)
// less (1, 2) is (2, 0), turned back (0, -2), halved (0, -1).
TEST_F(TransformTest, WorldPoseComposesThroughRotatedAndScaledParents) {
    Transform* parent = Node("Parent");
    parent->SetLocalPosition({1, 2});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    Transform* child = Node("Child", parent);
    child->SetLocalPosition({1, 0});
    child->SetLocalEulerAngles({0, 0, 30});

    ExpectNear(child->position(), {1, 4});
    EXPECT_NEAR(child->eulerAngles().z, 120, 1e-3f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(child->TransformPoint({1, 0}), {0, 4 + std::sqrt(3.0f)});
    ExpectNear(child->InverseTransformPoint({0, 4 + std::sqrt(3.0f)}), {1, 0});

    child->SetPosition({3, 2});
    ExpectNear(child->localPosition(), {0, -1});
    ExpectNear(child->position(), {3, 2});
}

TEST_F(TransformTest, MirroredParentMirrorsRotatedDescendants) {
    Transform* body = Node("Body");
    body->SetLocalScale({-1, 1, 1});
    Transform* arm = Node("Arm", body);
    arm->SetLocalEulerAngles({0, 0, 30});
    Transform* hand = Node("Hand", arm);
    hand->SetLocalPosition({1, 0});

    // The arm's rotation applies before the body's mirroring, so only x changes its sign: (cos 30,
    // sin 30) becomes (-cos 30, sin 30).
    const Vector3 mirrored{-std::cos(30 * Mathf::Deg2Rad), std::sin(30 * Mathf::Deg2Rad)};
    ExpectNear(hand->position(), mirrored);
    ExpectNear(arm->TransformPoint({1, 0}), mirrored);
    ExpectNear(arm->InverseTransformPoint(mirrored), {1, 0});
    hand->SetPosition(mirrored * 2.0f);
    ExpectNear(hand->localPosition(), {2, 0});
}

TEST_F(TransformTest, SetParentKeepsEitherTheWorldOrTheLocalPose) {
    struct Case {
        bool worldPositionStays;
        Vector3 local, world;
        float localAngle, worldAngle;
    };
    // Keeping the world pose, (3, 1) less (1, 1) is (2, 0), turned back by 90 degrees (0, -2) and
    // halved (0, -1); the local angle of -90 reads as 270. Keeping the local pose, (3, 1) doubles
    // to (6, 2), turns to (-2, 6) and moves to (-1, 7).
    const Case cases[] = {
        {true, {0, -1}, {3, 1}, 270, 0},
        {false, {3, 1}, {-1, 7}, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldPositionStays);
        Transform* parent = Node("Parent");
        parent->SetLocalPosition({1, 1});
        parent->SetLocalEulerAngles({0, 0, 90});
        parent->SetLocalScale({2, 2, 1});
        Transform* t = Node("T");
        t->SetLocalPosition({3, 1});

        t->SetParent(parent, c.worldPositionStays);
        EXPECT_EQ(t->parent(), parent);
        ExpectNear(t->localPosition(), c.local);
        ExpectNear(t->position(), c.world);
        EXPECT_NEAR(t->localEulerAngles().z, c.localAngle, 1e-3f);
        EXPECT_NEAR(t->eulerAngles().z, c.worldAngle, 1e-3f);
    }
}

// Either request would close a loop in which walking up the parents never ends. Each is refused
// with one logged error and leaves the tree as it was.
TEST_F(TransformTest, ParentingUnderItselfOrADescendantIsRefused) {
    coretest::LogRecorder log;
    Transform* a = Node("A");
    Transform* b = Node("B", a);
    Transform* c = Node("C", b);

    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(c->Path(), "A/B/C");
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndOrientationAboutAPoint) {
    Transform* t = Node("T");
    t->SetLocalPosition({2, 0});

    // The offset from the pivot, (1, 0), turns to (0, 1), which puts the node at (1, 1).
    t->RotateAround({1, 0}, Vector3::forward(), 90);
    ExpectNear(t->position(), {1, 1});
    EXPECT_NEAR(t->eulerAngles().z, 90, 1e-3f);
}

TEST_F(TransformTest, FindByPathSkipsWhatIsMissingAndGameObjectFindSkipsInactive) {
    Transform* root = Node("Root");
    Transform* a = Node("A", root);
    Transform* b = Node("B", a);

    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(root->Find("A/Nope"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/A/B"), b->gameObject());
    EXPECT_EQ(GameObject::Find("B"), b->gameObject());
    // A bare name matches at any depth, but a path must list each level from a root.
    EXPECT_EQ(GameObject::Find("Root/B"), nullptr);

    // B itself stays active, yet its inactive parent hides it from GameObject::Find. Transform's
    // Find ignores the active state.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(GameObject::Find("Root/A/B"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

class CountingObserver final : public TransformObserver {
public:
    void OnTransformChanged() override { ++changes; }
    int changes = 0;
};

// Moving the root, turning the parent and scaling the leaf itself give one call each; the sibling
// is not above the leaf and gives none.
TEST_F(TransformTest, ObserverHearsChangesMadeAboveIt) {
    Transform* root = Node("Root");
    Transform* child = Node("Child", root);
    Transform* sibling = Node("Sibling", root);
    Transform* leaf = Node("Leaf", child);
    CountingObserver observer;
    leaf->AddObserver(&observer);

    root->SetLocalPosition({1, 0});
    child->SetLocalEulerAngles({0, 0, 45});
    leaf->SetLocalScale({2, 2, 1});
    sibling->SetLocalPosition({5, 5});
    EXPECT_EQ(observer.changes, 3);

    // The observer is registered by address and the engine outlives this local, so it has to be
    // removed before the test ends.
    leaf->RemoveObserver(&observer);
    root->Translate({1, 0});
    EXPECT_EQ(observer.changes, 3);
}

}  // namespace
}  // namespace folio
