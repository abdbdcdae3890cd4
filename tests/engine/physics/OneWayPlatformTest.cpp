// One-way platforms: bodies jump up through them and land on them, and a contact keeps the
// decision it made when it began for as long as it lasts.

#include "PhysicsTestSupport.h"

#include "engine/physics/PlatformEffector2D.h"

namespace folio {
namespace {

using physicstest::CallbackLog;
using physicstest::PhysicsTest;

class OneWayPlatform : public PhysicsTest {
protected:
    void SetUp() override {
        Box("Ground", {0, -0.5f}, {20, 1});               // top at 0
        m_platform = Box("Platform", {0, 3}, {4, 0.5f});  // 2.75 .. 3.25
        m_platform->SetUsedByEffector(true);
        m_platform->gameObject()->AddComponent<PlatformEffector2D>();
    }
    Rigidbody2D* Ball(float y, float upSpeed) {
        GameObject* go = Object("Ball", {0, y});
        go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetVelocity({0, upSpeed});
        go->AddComponent<CallbackLog>()->lines = &m_log;
        return body;
    }

    BoxCollider2D* m_platform = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(OneWayPlatform, ABodyJumpsUpThroughAndLandsOnTop) {
    EXPECT_TRUE(m_platform->HasPlatformEffector());
    Rigidbody2D* ball = Ball(0.3f, 10);
    Step(150);
    EXPECT_NEAR(ball->position().y, 3.5f, 0.02f);  // resting on the platform's top
    // Passing through made no contact; the landing made one.
    const std::vector<std::string> expected = {"Ball CollisionEnter Platform"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(OneWayPlatform, AContactThatBeganFromBelowKeepsPassingWhileItFalls) {
    // Peaks with its centre inside the platform (v² / 2g = 1.1 above 2.0): a decision made
    // again at each pre-solve would now see the top surface and push it up; it falls back.
    Rigidbody2D* ball = Ball(2.0f, 4.645f);
    Step(150);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.02f);  // back on the ground
    const std::vector<std::string> expected = {"Ball CollisionEnter Ground"};
    EXPECT_EQ(m_log, expected);
}

TEST_F(OneWayPlatform, AFigureThatStopsAtSolidsJumpsThroughAndLands) {
    GameObject* go = Object("Figure", {0, 1});  // feet on the ground
    go->AddComponent<CapsuleCollider2D>()->SetSize({1, 2});
    auto* figure = go->AddComponent<Rigidbody2D>();
    figure->SetBodyType(RigidbodyType2D::Kinematic);
    figure->SetStopsAtSolids(true);
    go->AddComponent<CallbackLog>()->lines = &m_log;

    float vy = 15;  // a jump arc in 0.02 s steps, with gravity 30: peaks 3.75 up
    for (int i = 0; i < 120; ++i) {
        figure->MovePosition(figure->position() + Vector2{0, vy * 0.02f});
        vy = std::max(vy - 30 * 0.02f, -3.0f);
        Step();
    }
    EXPECT_GE(figure->position().y - 1, 3.25f - 1e-4f);
    EXPECT_LT(figure->position().y - 1, 3.27f);
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log.back(), "Figure CollisionEnter Platform");
}

}  // namespace
}  // namespace folio
