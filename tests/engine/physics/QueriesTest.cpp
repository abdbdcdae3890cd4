// Ray casts, circle casts and overlaps: buffer order, the start-inside rule, contact filters with
// layers and triggers, and transform-to-body sync as queries see it.

#include "PhysicsTestSupport.h"

namespace folio {
namespace {

using physicstest::PhysicsTest;

constexpr int k_Platform = 9;
constexpr int k_Player = 8;

class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastBufferIsNearestFirstAndStopsAtItsSize) {
    // Boxes at x = 3, 1, 2 (created out of order); the ray from x = -1 goes right.
    BoxCollider2D* far = Box("Far", {3, 0}, {0.5f, 0.5f});
    BoxCollider2D* near = Box("Near", {1, 0}, {0.5f, 0.5f});
    BoxCollider2D* mid = Box("Mid", {2, 0}, {0.5f, 0.5f});

    RaycastHit2D hits[5];
    const int n = Physics2D::Raycast({-1, 0}, Vector2::right(), ContactFilter2D::NoFilter(), hits, 5, 10);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[0].distance, 1.75f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 0.175f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    EXPECT_EQ(hits[0].transform, near->transform());
    EXPECT_EQ(hits[0].rigidbody, nullptr);

    RaycastHit2D two[2];
    EXPECT_EQ(Physics2D::Raycast({-1, 0}, Vector2::right(), ContactFilter2D::NoFilter(), two, 2, 10), 2);
    EXPECT_EQ(two[1].collider, mid);
    // Out of reach.
    EXPECT_FALSE(Physics2D::Raycast({-1, 0}, Vector2::right(), 1.5f));
}

TEST_F(Queries, QueriesThatStartInsideAColliderDoNotReportIt) {
    EXPECT_FALSE(Physics2D::queriesStartInColliders());  // this game's default
    // A capsule (three Box2D shapes): a ray from inside its bottom circle going up crosses its
    // box part, and still must not see it.
    GameObject* figure = Object("Figure", {0, 0});
    figure->AddComponent<CapsuleCollider2D>()->SetSize({1, 2});
    BoxCollider2D* ceiling = Box("Ceiling", {0, 3}, {4, 0.5f});

    RaycastHit2D hits[4];
    int n = Physics2D::Raycast({0, -0.6f}, Vector2::up(), ContactFilter2D::NoFilter(), hits, 4, 5);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, ceiling);
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.2f, Vector2::down(), 3));
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.2f, Vector2::up(), 5).collider, ceiling);

    Physics2D::SetQueriesStartInColliders(true);
    n = Physics2D::Raycast({0, -0.6f}, Vector2::up(), ContactFilter2D::NoFilter(), hits, 4, 5);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].collider->gameObject(), figure);
    EXPECT_EQ(hits[0].distance, 0);
}

TEST_F(Queries, ContactFilterSelectsLayersAndTriggers) {
    BoxCollider2D* ground = Box("Ground", {0, -1}, {4, 1}, RigidbodyType2D::Static, k_Platform);
    BoxCollider2D* zone = Box("Zone", {0, 0.5f}, {4, 1}, RigidbodyType2D::Static, k_Platform);
    zone->SetIsTrigger(true);
    BoxCollider2D* other = Box("Other", {0, 2}, {4, 1}, RigidbodyType2D::Static, k_Player);

    RaycastHit2D hits[5];
    ContactFilter2D solidPlatforms;  // no triggers by default
    solidPlatforms.SetLayerMask(LayerMask(1u << k_Platform));
    ASSERT_EQ(Physics2D::Raycast({0, 5}, Vector2::down(), solidPlatforms, hits, 5, 10), 1);
    EXPECT_EQ(hits[0].collider, ground);

    ContactFilter2D withTriggers = solidPlatforms;
    withTriggers.useTriggers = true;
    ASSERT_EQ(Physics2D::Raycast({0, 5}, Vector2::down(), withTriggers, hits, 5, 10), 2);
    EXPECT_EQ(hits[0].collider, zone);

    EXPECT_EQ(Physics2D::Raycast({0, 5}, Vector2::down(), ContactFilter2D::NoFilter(), hits, 5, 10), 3);
    EXPECT_EQ(Physics2D::Raycast({0, 5}, Vector2::down(), 10, LayerMask(1u << k_Player)).collider, other);

    // Overlaps with the same filters; results by instance id.
    Collider2D* found[4];
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.5f}, solidPlatforms, found, 4), 0);
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0.5f}, withTriggers, found, 4), 1);
    EXPECT_EQ(found[0], zone);
    ASSERT_EQ(Physics2D::OverlapArea({-0.5f, -1}, {0.5f, 2}, ContactFilter2D::NoFilter(), found, 4), 3);
    EXPECT_EQ(found[0], ground);
    EXPECT_EQ(found[2], other);
    EXPECT_EQ(Physics2D::OverlapBox({0, 2}, {1, 0.2f}, 45, LayerMask(1u << k_Player)), other);
    EXPECT_EQ(Physics2D::OverlapCircle({3, 2}, 1.2f), other);
    EXPECT_EQ(Physics2D::OverlapCircle({3.5f, 2}, 1.2f), nullptr);
}

TEST_F(Queries, MovingATransformMovesItsBodyAtOnce) {
    BoxCollider2D* wall = Box("Wall", {0, 0}, {1, 1});
    BoxCollider2D* crate = Box("Crate", {5, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    crate->attachedRigidbody()->SetGravityScale(0);

    // Implicit static body and a dynamic body both follow their transforms, no step needed.
    wall->transform()->SetPosition({0, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}), wall);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    crate->transform()->SetPosition({6, 1});
    EXPECT_EQ(crate->attachedRigidbody()->position(), Vector2(6, 1));
    EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 1.4f}), crate);

    // Turning and scaling: a 1 x 1 box turned 45 degrees reaches 0.707 along x; doubled, 1.41.
    crate->transform()->SetEulerAngles({0, 0, 45});
    EXPECT_NEAR(crate->attachedRigidbody()->rotation(), 45, 1e-3f);
    EXPECT_NEAR(crate->bounds().extents.x, 0.7071f, 1e-3f);
    crate->transform()->SetLocalScale({2, 2, 1});
    EXPECT_NEAR(crate->bounds().extents.x, 1.4142f, 1e-3f);

    // A parent's move carries a child collider (attached to the parent's body) along.
    GameObject* parent = Object("Parent", {20, 0});
    parent->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* child = GameObject::Create("Hand", parent->transform());
    child->transform()->SetLocalPosition({1, 0});
    auto* hand = child->AddComponent<CircleCollider2D>();
    EXPECT_EQ(hand->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
    parent->transform()->SetPosition({30, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({31, 0}), hand);
    child->transform()->SetLocalPosition({0, 2});  // the child moves alone: its shape is rebuilt
    EXPECT_EQ(Physics2D::OverlapPoint({30, 2}), hand);

    // After a step the body's pose comes back to the transform (z kept).
    crate->transform()->SetPosition({6, 1, 3});
    crate->attachedRigidbody()->SetVelocity({1, 0});
    Step();
    EXPECT_NEAR(crate->transform()->position().x, 6.02f, 1e-4f);
    EXPECT_EQ(crate->transform()->position().z, 3);
}

}  // namespace
}  // namespace folio
