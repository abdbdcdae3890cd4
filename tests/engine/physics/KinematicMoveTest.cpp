// Kinematic bodies: MovePosition reaches its target, figures that stop at solids do not pass
// through ground, walls, platforms or crates, and kinematic bodies report contacts with static
// geometry (which Box2D alone does not).

#include "PhysicsTestSupport.h"

namespace folio {
namespace {

using physicstest::CallbackLog;
using physicstest::PhysicsTest;

class KinematicMove : public PhysicsTest {
protected:
    // A 1 x 2 capsule figure whose feet are at `feet`.
    Rigidbody2D* Figure(Vector2 feet, bool stopsAtSolids = true) {
        GameObject* go = Object("Figure", feet + Vector2{0, 1});
        auto* capsule = go->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({1, 2});
        capsule->SetSharedMaterial({0, 0});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetStopsAtSolids(stopsAtSolids);
        return body;
    }
    // Moves like the character motor: a fixed displacement each step.
    void Walk(Rigidbody2D* body, Vector2 perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            body->MovePosition(body->position() + perStep);
            Step();
        }
    }
};

TEST_F(KinematicMove, MovePositionReachesTheTargetExactlyInOneStep) {
    Rigidbody2D* body = Figure({0, 10});
    body->MovePosition({0.3f, 10});  // feet at 10, position y = 11: moving down 1
    Step();
    EXPECT_FLOAT_EQ(body->position().x, 0.3f);
    EXPECT_FLOAT_EQ(body->position().y, 10.0f);
    EXPECT_FLOAT_EQ(body->transform()->position().x, 0.3f);
    EXPECT_EQ(body->velocity(), Vector2::zero());  // restored after the step
    EXPECT_NEAR(body->lastStepVelocity().x, 15.0f, 1e-3f);
}

TEST_F(KinematicMove, FigurePressedDownStandsOnTheGroundAndStopsAtWalls) {
    Box("Ground", {0, -0.5f}, {20, 1});  // top at 0
    Box("Wall", {3.5f, 2}, {1, 4});      // left face at x = 3
    Rigidbody2D* body = Figure({0, 0.5f});

    Walk(body, {0, -0.06f}, 30);  // three steps' worth of gravity, as a grounded figure does
    const float feet = body->position().y - 1;
    EXPECT_GE(feet, 0.0f);
    EXPECT_LT(feet, 0.01f);

    Walk(body, {0.2f, -0.06f}, 30);  // runs right into the wall, still pressed down
    EXPECT_GE(feet, 0.0f);
    EXPECT_NEAR(body->position().x + 0.5f, 3.0f, 0.01f);
    EXPECT_LE(body->position().x + 0.5f, 3.0f);
    EXPECT_NEAR(body->position().y - 1, feet, 1e-3f);  // slid along the wall without sinking
}

TEST_F(KinematicMove, WithoutStopsAtSolidsAKinematicBodyPassesThrough) {
    Box("Ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* body = Figure({0, 0.5f}, false);
    Walk(body, {0, -0.1f}, 20);
    EXPECT_LT(body->position().y, -0.5f);
}

TEST_F(KinematicMove, RidesADescendingPlatformAndStandsOnACrate) {
    // A kinematic platform moving down 0.05 per step; the figure is carried by the same amount
    // plus its gravity push, and must not sink into it.
    BoxCollider2D* platform = Box("Platform", {0, 5}, {4, 0.5f}, RigidbodyType2D::Kinematic);  // top 5.25
    Rigidbody2D* platformBody = platform->attachedRigidbody();
    Rigidbody2D* figure = Figure({0, 5.3f});
    for (int i = 0; i < 40; ++i) {
        platformBody->MovePosition(platformBody->position() + Vector2{0, -0.05f});
        figure->MovePosition(figure->position() + Vector2{0, -0.05f - 0.06f});
        Step();
    }
    const float top = platformBody->position().y + 0.25f;
    EXPECT_NEAR(platformBody->position().y, 3.0f, 1e-4f);
    EXPECT_GE(figure->position().y - 1, top - 1e-4f);
    EXPECT_LT(figure->position().y - 1, top + 0.02f);

    // A crate resting on the ground carries a figure that presses down on it.
    Box("Ground", {20, -0.5f}, {10, 1});
    BoxCollider2D* crate = Box("Crate", {20, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic);
    figure->SetPosition({20, 2.05f});
    Walk(figure, {0, -0.06f}, 60);
    EXPECT_NEAR(crate->attachedRigidbody()->position().y, 0.5f, 0.02f);
    EXPECT_GE(figure->position().y - 1, crate->bounds().max().y - 0.02f);
}

TEST_F(KinematicMove, KinematicBodiesReportContactsWithStaticGeometry) {
    BoxCollider2D* ground = Box("Ground", {0, -0.5f}, {20, 1});
    BoxCollider2D* exit = Box("Exit", {2, 1}, {1, 2});
    exit->SetIsTrigger(true);
    Rigidbody2D* figure = Figure({0, 0.5f});
    std::vector<std::string> log;
    figure->gameObject()->AddComponent<CallbackLog>()->lines = &log;

    Walk(figure, {0, -0.06f}, 10);
    EXPECT_TRUE(figure->IsTouching(ground));
    ContactPoint2D contacts[8];
    const int n = figure->GetContacts(contacts, 8);
    ASSERT_GT(n, 0);
    EXPECT_NEAR(contacts[0].normal.y, 1, 1e-4f);
    EXPECT_EQ(contacts[0].collider, ground);

    Walk(figure, {0.1f, -0.06f}, 20);  // into the exit trigger
    EXPECT_TRUE(figure->IsTouching(exit));
    const std::vector<std::string> expected = {"Figure CollisionEnter Ground", "Figure TriggerEnter Exit"};
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace folio
