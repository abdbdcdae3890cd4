// The body's movement operations on their own, at the physics step's dt, with scripted input;
// then Juno from the game's templates on a floor, played through real frames with keys.

#include "player/PlayerCharacterBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/CharacterController2D.h"
#include "foundation/Damageable.h"
#include "input/PlayerInputBase.h"

#include "support/JunoOnAFloor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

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

// Juno on a long floor, the game's frame loop and the keyboard.
struct JunoPage {
    Engine engine;
    testsupport::JunoOnAFloor page;
    float frameTime;

    explicit JunoPage(float frameTime) : frameTime(frameTime) { Frames(10); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(frameTime);
    }
    void Key(KeyCode key, bool down) { engine.input().QueueKey(key, down); }
    float Height() const { return page.juno->transform()->position().y; }
    bool Grounded() const { return page.juno->motor()->IsGrounded(); }
};

// The jump's arc through the loop. The press is read in the frame's update, after its physics
// step, so the jump starts in the next step; 20 up, 1 less each step under gravity (2 more while
// Space is up), and the step into the airborne state and its first one run no body logic, so
// the held jump peaks 4.96 up rather than the 4.2 of the bare steps.
TEST(PlayerMovement, AJumpPeaksWhereTheLoopTakesIt) {
    struct Case {
        const char* name;
        int heldFrames;  // with Space down, one physics step each
        float apex;      // units above the floor
        int stepsToApex;
        bool crouch = false;
    };
    const Case cases[] = {
        {"Held", 1000, 4.96f, 24},
        {"TappedForOneFrame", 1, 2.56f, 12},
        // Pressed with crouch, the jump is the same: the crouch that step asked for is not
        // entered on the way up (its entry steps would hold her rise).
        {"HeldWithCrouchPressedWithIt", 1000, 4.96f, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JunoPage p(k_Dt);  // one physics step a frame
        ASSERT_TRUE(p.Grounded());
        if (c.crouch) p.Key(KeyCode::S, true);
        p.Key(KeyCode::Space, true);
        float apex = 0;
        int apexStep = 0;
        for (int step = 1; step <= 60; ++step) {
            if (step == c.heldFrames + 1) p.Key(KeyCode::Space, false);
            p.Frames(1);
            if (p.Height() > apex) {
                apex = p.Height();
                apexStep = step;
            }
        }
        EXPECT_NEAR(apex, c.apex, 0.005f);
        EXPECT_EQ(apexStep, c.stepsToApex);
        EXPECT_NEAR(p.Height(), 0, 0.01f) << "back on the floor";
    }
}

// A part of her taken away in the middle of a page (a level script destroying it) reads as gone
// to the body from then on; she plays on with what is left.
TEST(PlayerMovement, APartTakenFromHerMidPageReadsAsGone) {
    struct Case {
        const char* name;
        std::function<Component*(const GameObject&)> part;
        bool motorLeft, animatorLeft;
    };
    const Case cases[] = {
        {"Motor", [](const GameObject& g) { return g.GetComponent<CharacterController2D>(); }, false, true},
        {"Animator", [](const GameObject& g) { return g.GetComponent<Animator>(); }, true, false},
        {"Health", [](const GameObject& g) { return g.GetComponent<Damageable>(); }, true, true},
        {"Capsule", [](const GameObject& g) { return g.GetComponent<CapsuleCollider2D>(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JunoPage p(k_Dt);
        PlayerCharacter* juno = p.page.juno;
        Object::Destroy(c.part(*juno->gameObject()));
        p.Key(KeyCode::D, true);
        p.Key(KeyCode::Space, true);
        p.Frames(30);
        juno->StartFlickering();
        p.Frames(30);
        EXPECT_EQ(juno->motor() != nullptr, c.motorLeft);
        EXPECT_EQ(juno->animator() != nullptr, c.animatorLeft);
        if (std::string(c.name) == "Health") {
            EXPECT_TRUE(juno->spriteRenderer->enabled()) << "a flicker without a health component ends at once";
        }
    }
}

// Running right, then turning round to the left: a press of Space on any frame of the turn
// jumps. Frames are the game's own 1/60 s, so the presses fall on and between physics steps.
class PlayerJumpWhileTurning : public ::testing::TestWithParam<int> {};

TEST_P(PlayerJumpWhileTurning, EveryPressOnTheGroundJumps) {
    const int delay = GetParam();  // frames from the reversal to the press
    JunoPage p(1.0f / 60);
    p.Key(KeyCode::D, true);
    p.Frames(30);
    ASSERT_GT(p.page.juno->GetMoveVector().x, 9.9f) << "running right at full speed";
    p.Key(KeyCode::D, false);
    p.Key(KeyCode::A, true);
    p.Frames(delay);
    ASSERT_TRUE(p.Grounded());
    p.Key(KeyCode::Space, true);
    p.Frames(1);
    p.Key(KeyCode::Space, false);
    float apex = 0;
    for (int i = 0; i < 30; ++i) {
        p.Frames(1);
        apex = std::max(apex, p.Height());
    }
    EXPECT_GT(apex, 2.0f) << "a tapped jump rises over 2 units";
}

INSTANTIATE_TEST_SUITE_P(PressDelays, PlayerJumpWhileTurning, ::testing::Range(1, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Pressed" + std::to_string(info.param) + "FramesAfterTheReversal";
                         });

}  // namespace
}  // namespace folio
