// The motor on a tiny level: a figure with a capsule 1 wide and 2 high standing at the origin,
// and boxes on the "Platform" layer for ground and ceilings. Frames of 0.02 s run one physics
// step each.

#include "foundation/CharacterController2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/MovingGround.h"

#include "support/PlatformBox.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

constexpr float k_Dt = 0.02f;

// Ground that says it moves by `step` each physics step, and does unless told to stay.
class Lift : public Component, public MovingGround {
public:
    Vector2 step;
    bool reportsMotion = true;
    bool moves = true;
    Vector2 StepDisplacement() const override { return reportsMotion ? step : Vector2{}; }
    void FixedUpdate() override {
        if (moves) transform()->Translate(step);
    }
};

struct Level {
    Engine engine;
    GameObject* figure = nullptr;
    CharacterController2D* motor = nullptr;

    Level() {
        figure = GameObject::Create("Figure");
        figure->SetLayer(Layers::NameToLayer("Player"));
        auto* body = figure->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetStopsAtSolids(true);
        auto* capsule = figure->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({1, 2});
        capsule->SetOffset({0, 1});
        figure->SetActive(false);
        motor = figure->AddComponent<CharacterController2D>();
        motor->groundedLayerMask = LayerMask::GetMask({"Platform"});
        figure->SetActive(true);
    }
    GameObject* Box(Vector2 centre, Vector2 size) { return testsupport::MakeBox(centre, size); }
    void Steps(int n, Vector2 movePerStep = {}) {
        for (int i = 0; i < n; ++i) {
            motor->Move(movePerStep);
            engine.RunFrame(k_Dt);
        }
    }
};

TEST(CharacterController2D, MovesAddUpWithinAStepAndGiveTheVelocity) {
    Level level;
    level.Steps(1);
    level.motor->Move({0.1f, 0});
    level.motor->Move({0.2f, 0});
    level.Steps(1);
    EXPECT_NEAR(level.motor->Velocity().x, 0.3f / k_Dt, 1e-3);
    level.Steps(1);
    EXPECT_NEAR(level.figure->transform()->position().x, 0.3f, 1e-4);
}

TEST(CharacterController2D, TeleportLeavesTheJumpOutOfTheVelocity) {
    Level level;
    level.Steps(2);
    level.motor->Teleport({5, 0});
    level.Steps(1, {0.1f, 0});
    EXPECT_NEAR(level.motor->Velocity().x, 0.1f / k_Dt, 1e-3);
}

// Teleports in the step after the motor has queued its move, as state callbacks do.
class LateTeleporter : public Component {
public:
    CharacterController2D* motor = nullptr;
    bool armed = false;
    void FixedUpdate() override {
        if (armed) motor->Teleport({5, 0});
        armed = false;
    }
};

TEST(CharacterController2D, TeleportAfterTheMotorsStepReplacesTheQueuedMove) {
    Level level;
    auto* late = level.figure->AddComponent<LateTeleporter>();
    late->motor = level.motor;
    level.Steps(1);
    late->armed = true;
    level.Steps(1, {0.3f, 0});
    EXPECT_NEAR(level.figure->transform()->position().x, 5, 1e-4);
}

TEST(CharacterController2D, GroundedWhenTheMiddleRayMeetsGroundNearTheCapsuleBottom) {
    struct Case {
        float groundTop;  // the figure's bottom is at y = 0; its rays reach down to -0.2
        bool grounded;
    };
    // Ground reaching up into the capsule beyond the probe distance (a slope under the middle
    // ray) does not count; ground anywhere within the rays' reach below does.
    for (const Case c : {Case{-0.05f, true}, Case{-0.15f, true}, Case{0.15f, false}, Case{-0.5f, false}}) {
        Level level;
        level.Box({0, c.groundTop - 0.5f}, {6, 1});
        level.Steps(2);
        EXPECT_EQ(level.motor->IsGrounded(), c.grounded) << c.groundTop;
    }
}

TEST(CharacterController2D, RisingIsNotStandingUnlessTheGroundRisesToo) {
    struct Case {
        bool groundMoves, reportsMotion;
        bool grounded;
    };
    for (const Case c : {Case{false, false, false}, Case{true, true, true}, Case{true, false, false}}) {
        Level level;
        GameObject* ground = level.Box({0, -0.52f}, {6, 1});
        Lift* lift = ground->AddComponent<Lift>();
        lift->reportsMotion = c.reportsMotion;
        lift->step = c.groundMoves ? Vector2{0, 0.05f} : Vector2{};
        for (int i = 0; i < 4; ++i) level.Steps(1, {0, 0.05f});
        EXPECT_EQ(level.motor->IsGrounded(), c.grounded) << c.groundMoves << c.reportsMotion;
    }
}

// A figure standing still on ground that says it sinks (and stays put) rises relative to it,
// so she does not stand. The ground then gives way to another, or its motion to another
// motion, and only what is under her now counts.
TEST(CharacterController2D, StandingIsJudgedAgainstTheGroundUnderneathNow) {
    struct Case {
        const char* name;
        bool firstSinks;
        bool sameCollider;  // the change swaps the ground's motion, not the ground
        bool secondSinks;
    };
    const Case cases[] = {
        {"ASinkingGroundGivesWayToAStillOne", true, false, false},
        {"AStillGroundGivesWayToASinkingOne", false, false, true},
        {"ASinkingGroundGivesWayToAnother", true, false, true},
        {"AStillGroundsMotionIsReplacedByASinkingOne", false, true, true},
        {"ASinkingGroundsMotionIsReplacedByAStillOne", true, true, false},
    };
    auto claim = [](GameObject* ground, bool sinks) {
        Lift* lift = ground->AddComponent<Lift>();
        lift->step = {0, -0.05f};
        lift->moves = false;
        lift->reportsMotion = sinks;
        return lift;
    };
    for (const Case& c : cases) {
        Level level;
        GameObject* ground = level.Box({0, -0.52f}, {6, 1});
        Lift* lift = claim(ground, c.firstSinks);
        level.Steps(2);
        ASSERT_EQ(level.motor->IsGrounded(), !c.firstSinks) << c.name;

        if (c.sameCollider) {
            Object::Destroy(lift);
        } else {
            Object::Destroy(ground);
            ground = level.Box({0, -0.52f}, {6, 1});
        }
        claim(ground, c.secondSinks);
        level.Steps(2);
        EXPECT_EQ(level.motor->IsGrounded(), !c.secondSinks) << c.name;
    }
}

// Without its capsule the motor probes as for a figure that never had one: from one unit up,
// 1.1 down, so ground 0.15 below her feet is out of reach.
TEST(CharacterController2D, ACapsuleTakenAwayIsProbedWithoutFromThenOn) {
    Level level;
    level.Box({0, -0.65f}, {6, 1});
    level.Steps(2);
    ASSERT_TRUE(level.motor->IsGrounded());
    Object::Destroy(level.figure->GetComponent<CapsuleCollider2D>());
    level.Steps(2);
    EXPECT_FALSE(level.motor->IsGrounded());
}

TEST(CharacterController2D, CeilingSeenByTheLeftRayAloneStillCounts) {
    Level level;
    // Above the left ray only (x = -0.5), within reach of the top probe.
    level.Box({-0.6f, 2.2f}, {0.3f, 0.2f});
    level.Steps(2);
    EXPECT_TRUE(level.motor->IsCeilinged());
}

TEST(CharacterController2D, OneWayPlatformIsGroundButNoCeiling) {
    Level level;
    GameObject* ledge = level.Box({0, -0.55f}, {6, 1});
    ledge->GetComponent<BoxCollider2D>()->SetUsedByEffector(true);
    GameObject* above = level.Box({0, 2.55f}, {6, 1});
    above->GetComponent<BoxCollider2D>()->SetUsedByEffector(true);
    level.Steps(2);
    EXPECT_TRUE(level.motor->IsGrounded());
    EXPECT_TRUE(level.motor->IsCeilinged());  // no effector yet: a plain ceiling

    ledge->AddComponent<PlatformEffector2D>();
    above->AddComponent<PlatformEffector2D>();
    level.Steps(2);
    EXPECT_TRUE(level.motor->IsGrounded());
    EXPECT_FALSE(level.motor->IsCeilinged());
}

}  // namespace
}  // namespace folio
