// The body's movement operations on their own, at the physics step's dt, with scripted input.

#include "player/PlayerCharacterBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "input/PlayerInputBase.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

constexpr float k_Dt = 0.02f;

class ScriptedInput : public PlayerInputBase {
public:
    InputButton jump, fireMain, fireSecondary;
    InputAxis horizontal, vertical;
    const InputButton& GetJump() const override { return jump; }
    const InputAxis& GetHorizontal() const override { return horizontal; }
    const InputAxis& GetVertical() const override { return vertical; }
    const InputButton& GetFireMain() const override { return fireMain; }
    const InputButton& GetFireSecondary() const override { return fireSecondary; }
    Vector3 GetTargetPosition() const override { return {}; }

    void Hold(float h, float multiplier = 1) {
        horizontal.Value = h;
        horizontal.horizontalMultiplier = multiplier;
        horizontal.ReceivingInput = h != 0;
    }
};

// Lets a test put the body into a pull without a crate.
struct TestBody : PlayerCharacterBase {
    using PlayerCharacterBase::m_IsPulling;
};

struct Body {
    Engine engine;
    ScriptedInput controls;
    GameObject* go = GameObject::Create("Juno");
    SpriteRenderer* sprite = go->AddComponent<SpriteRenderer>();
    TestBody* body = go->AddComponent<TestBody>();

    Body() {
        body->spriteRenderer = sprite;
        body->input = &controls;
        // The movement steps read the physics step's dt.
        engine.clock().inFixedStep = true;
        engine.clock().fixedDeltaTime = k_Dt;
    }
    template <class F>
    void Steps(int n, F&& f) {
        for (int i = 0; i < n; ++i) f();
    }
};

TEST(PlayerMovement, GroundedRunFollowsInputScaledByMultiplier) {
    struct Case {
        float value, multiplier, speedScale, expected;
    };
    const Case cases[] = {
        {1, 1, 1, 10}, {1, 0.5f, 1, 5}, {-1, 1, 1, -10}, {1, 1, 0.4f, 4}, {0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        Body b;
        b.controls.Hold(c.value, c.multiplier);
        b.Steps(20, [&] { b.body->GroundedHorizontalMovement(true, c.speedScale); });
        EXPECT_FLOAT_EQ(b.body->GetMoveVector().x, c.expected) << c.value << " x " << c.multiplier;
    }
}

TEST(PlayerMovement, ReleasingInputStopsFullSpeedInATenthOfASecond) {
    Body b;
    b.body->SetHorizontalMovement(10);
    b.controls.Hold(0);
    b.Steps(4, [&] { b.body->GroundedHorizontalMovement(true); });
    EXPECT_GT(b.body->GetMoveVector().x, 0);
    b.body->GroundedHorizontalMovement(true);
    EXPECT_FLOAT_EQ(b.body->GetMoveVector().x, 0);
}

TEST(PlayerMovement, StandingSettlesAtThreeStepsOfGravity) {
    Body b;
    b.Steps(10, [&] { b.body->GroundedVerticalMovement(); });
    EXPECT_FLOAT_EQ(b.body->GetMoveVector().y, -50 * k_Dt * 3);
}

TEST(PlayerMovement, HeldJumpPeaksAfterFourTenths) {
    Body b;
    b.controls.jump.Held = true;
    b.body->SetVerticalMovement(20);
    int rising = 0;
    while (b.body->GetMoveVector().y > 0) {
        b.body->UpdateJump();
        b.body->AirborneVerticalMovement();
        ++rising;
    }
    EXPECT_EQ(rising, 20);  // 20 / (50 x 0.02) steps: 0.4 s
}

TEST(PlayerMovement, ReleasedJumpIsCutUnlessJustTeleported) {
    for (const bool teleported : {false, true}) {
        Body b;
        b.body->isJustTeleported = teleported;
        b.body->SetVerticalMovement(20);
        b.body->UpdateJump();
        EXPECT_FLOAT_EQ(b.body->GetMoveVector().y, teleported ? 20 : 20 - 100 * k_Dt);
    }
}

TEST(PlayerMovement, AirborneSteeringUsesItsProportions) {
    Body b;
    b.body->airborneAccelProportion = 0.5f;
    b.body->airborneDecelProportion = 0.25f;
    b.controls.Hold(1);
    b.body->AirborneHorizontalMovement();
    EXPECT_FLOAT_EQ(b.body->GetMoveVector().x, 100 * 0.5f * k_Dt);
    b.controls.Hold(0);
    b.body->AirborneHorizontalMovement();
    EXPECT_FLOAT_EQ(b.body->GetMoveVector().x, 100 * 0.5f * k_Dt - 100 * 0.25f * k_Dt);
    b.body->isInPortalTransition = true;
    b.controls.Hold(1);
    b.body->AirborneHorizontalMovement();  // no steering inside a portal transition
    EXPECT_FLOAT_EQ(b.body->GetMoveVector().x, 100 * 0.5f * k_Dt - 100 * 0.25f * k_Dt);
}

TEST(PlayerMovement, FacingFollowsInputAndLooksBackWhilePulling) {
    struct Case {
        bool startLeft, originallyLeft;
        float value;
        bool pulling;
        float facing;
    };
    const Case cases[] = {
        {false, false, -1, false, -1}, {true, false, 1, false, 1},  {true, false, 0, false, -1},
        {false, false, 0, true, -1},   {false, false, -1, true, 1}, {false, true, -1, false, -1},
    };
    for (const auto& c : cases) {
        Body b;
        b.body->spriteOriginallyFacesLeft = c.originallyLeft;
        b.body->UpdateFacing(c.startLeft);
        b.controls.Hold(c.value);
        b.body->m_IsPulling = c.pulling;
        b.body->UpdateFacing();
        EXPECT_EQ(b.body->GetFacing(), c.facing) << c.value << (c.pulling ? " pulling" : "");
    }
}

TEST(PlayerMovement, GravityFlipTurnsAboutTheOriginAndReversesTheRun) {
    Body b;
    b.body->SetHorizontalMovement(4);
    b.go->transform()->SetPosition({3, 4, 0});
    b.body->OnGravityInvert();
    const Vector3 p = b.go->transform()->position();
    EXPECT_NEAR(p.x, -3, 1e-5);
    EXPECT_NEAR(p.y, -4, 1e-5);  // no capsule: nothing to lower by
    EXPECT_NEAR(b.go->transform()->eulerAngles().z, 0, 1e-3);
    EXPECT_EQ(b.body->GetFacing(), -1);
    EXPECT_FLOAT_EQ(b.body->GetMoveVector().x, -4);
}

}  // namespace
}  // namespace folio
