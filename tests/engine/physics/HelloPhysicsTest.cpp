// The smallest use of the physics adapter, and a usage example: a box falls onto the ground
// and comes to rest on it.

#include "PhysicsTestSupport.h"

namespace folio {
namespace {

using physicstest::PhysicsTest;

class HelloPhysics : public PhysicsTest {};

TEST_F(HelloPhysics, FallingBoxLandsOnTheGround) {
    // Ground: a collider without a Rigidbody2D is static.
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider2D>()->SetSize({20, 1});  // top at y = 0.5

    // A 1 x 1 crate dropped from y = 5.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 5});
    crate->AddComponent<BoxCollider2D>();
    auto* body = crate->AddComponent<Rigidbody2D>();  // dynamic by default

    std::vector<std::string> log;
    auto* listener = crate->AddComponent<physicstest::CallbackLog>();
    listener->lines = &log;

    Step(150);  // 3 seconds

    // It rests on the ground (centre half a unit above the top), and its transform followed.
    EXPECT_NEAR(body->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
    EXPECT_TRUE(body->IsTouching(ground->GetComponent<Collider2D>()));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Crate CollisionEnter Ground");

    // The contact normal points out of the ground into the crate.
    ContactPoint2D contacts[4];
    const int n = body->GetContacts(contacts, 4);
    ASSERT_GT(n, 0);
    EXPECT_NEAR(contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(contacts[0].collider, ground->GetComponent<Collider2D>());

    // A ray from above finds the crate's top first.
    const RaycastHit2D hit = Physics2D::Raycast({0, 10}, Vector2::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.02f);
}

}  // namespace
}  // namespace folio
