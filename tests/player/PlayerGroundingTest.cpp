// Juno's body with its motor and state machine on a small level: landing, ceilings, contacts.

#include "player/PlayerCharacterBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/CharacterController2D.h"

#include "support/PlatformBox.h"

#include <gtest/gtest.h>

#include <string>

namespace folio {
namespace {

// Length of one frame and, in the ceiling test, the step that gravity is multiplied by, so
// changing it shifts the expected speeds and fall distances below.
constexpr float k_Dt = 0.02f;

// Counts calls of the landing hook, so a test can tell a landing from merely being grounded.
struct CountingBody : PlayerCharacterBase {
    int landings = 0;
    void OnLanding() override { ++landings; }
};

// The engine is declared first because members initialise in order: it must exist before the
// figure's initialiser creates a game object.
struct Level {
    Engine engine;
    GameObject* figure = GameObject::Create("Juno");
    CountingBody* body = nullptr;
    CharacterController2D* motor = nullptr;

    Level() {
        // Kept inactive while it is put together, so the components start with their siblings,
        // ground mask and controller already set.
        figure->SetActive(false);
        figure->SetLayer(Layers::NameToLayer("Player"));
        auto* rb = figure->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetStopsAtSolids(true);
        auto* capsule = figure->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({1, 2});
        // Puts the feet at the figure's own position: a capsule 2 high centred at 1 spans y 0 to
        // 2.
        capsule->SetOffset({0, 1});
        body = figure->AddComponent<CountingBody>();
        motor = figure->AddComponent<CharacterController2D>();
        motor->groundedLayerMask = LayerMask::GetMask({"Platform"});
        figure->AddComponent<Animator>()->SetController("Juno");
        figure->SetActive(true);
    }
    GameObject* Box(Vector2 centre, Vector2 size) { return testsupport::MakeBox(centre, size); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    // Runs `f` as the body's state callbacks would: inside a physics step.
    template <class F>
    void InStep(F&& f) {
        // A failed ASSERT inside the lambda returns only from the lambda, so the flag is still
        // cleared afterwards.
        engine.clock().inFixedStep = true;
        f();
        engine.clock().inFixedStep = false;
    }
};

TEST(PlayerGrounding, LandingNeedsAFallFasterThanOneUnitPerSecond) {
    for (const float fall : {-0.9f, -1.1f}) {
        Level level;
        // The box's top is at -0.5 + 0.5 = 0, exactly under her feet.
        level.Box({0, -0.5f}, {8, 1});
        level.Frames(2);
        ASSERT_TRUE(level.motor->IsGrounded());
        // She already stands on the floor, so the animator is told otherwise to make the next
        // check see a fresh touchdown.
        level.figure->GetComponent<Animator>()->SetBool("Grounded", false);
        level.body->SetVerticalMovement(fall);
        level.InStep([&] { EXPECT_TRUE(level.body->CheckForGrounded()); });
        // The threshold lies between the two speeds: -0.9 grounds her without a landing, -1.1
        // counts exactly one.
        EXPECT_EQ(level.body->landings, fall < -1 ? 1 : 0) << fall;
    }
}

TEST(PlayerGrounding, CeilingStopsTheRiseBeforeGravity) {
    Level level;
    // The underside is at 2.55 - 0.5 = 2.05, just 0.05 above the top of her capsule.
    level.Box({0, 2.55f}, {8, 1});
    level.Frames(2);
    ASSERT_TRUE(level.motor->IsCeilinged());
    level.body->SetVerticalMovement(12);
    level.InStep([&] { level.body->AirborneVerticalMovement(); });
    // The rise of 12 is dropped to 0 first, then gravity takes 50 * 0.02 = 1, leaving -1. Without
    // the ceiling's stop it would be 11.
    EXPECT_FLOAT_EQ(level.body->GetMoveVector().y, -50 * k_Dt);
}

// She drops onto a floor through real physics steps; the landing's contact is what clears the
// flag a portal transit left, unless the floor is a portal or she is still in the transit.
TEST(PlayerGrounding, FirstContactOutsidePortalsClearsTheTeleportFlag) {
    struct Case {
        const char* name;
        const char* floorTag;
        bool inTransition;
        bool stillTeleported;
    };
    const Case cases[] = {
        {"OnPlainGround", "Untagged", false, false},
        {"OnAPortal", "Portal", false, true},
        {"StillInTheTransit", "Untagged", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.Box({0, -0.5f}, {8, 1})->SetTag(c.floorTag);
        level.figure->transform()->SetPosition({0, 3, 0});
        level.Frames(1);
        // Set after the first frame and while she is in mid-air, so only the coming touchdown can
        // clear it.
        level.body->isJustTeleported = true;
        level.body->isInPortalTransition = c.inTransition;
        // Under that gravity six frames drop her about 0.4 of the 3 units; touchdown comes after
        // roughly 17, well within the 40 frames that follow.
        level.Frames(5);
        ASSERT_FALSE(level.motor->IsGrounded()) << "still falling";
        EXPECT_TRUE(level.body->isJustTeleported) << "nothing touched yet";
        level.Frames(40);
        ASSERT_TRUE(level.motor->IsGrounded());
        EXPECT_NEAR(level.figure->transform()->position().y, 0, 0.02f);
        EXPECT_EQ(level.body->isJustTeleported, c.stillTeleported);
    }
}

// From her first step the state machine shows what the ground says: standing on it, the
// standing state without a frame of the fall; made in the air, the fall.
TEST(PlayerGrounding, TheFirstStateFollowsTheGround) {
    struct Case {
        const char* name;
        float height;
        std::string state;
    };
    // From 3 units up, five frames fall only about 0.3, so the airborne case never reaches the
    // floor while it is being checked.
    const Case cases[] = {{"Standing", 0, "NoWeapon.Locomotion"}, {"InTheAir", 3, "NoWeapon.Airborne"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.Box({0, -0.5f}, {8, 1});
        level.figure->transform()->SetPosition({0, c.height, 0});
        const Animator* animator = level.figure->GetComponent<Animator>();
        for (int frame = 1; frame <= 5; ++frame) {
            level.Frames(1);
            EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPath, c.state) << "frame " << frame;
            EXPECT_FALSE(animator->IsInTransition(0)) << "frame " << frame;
        }
    }
}

TEST(PlayerGrounding, GravityFlipLowersByTheCapsuleHeight) {
    Level level;
    level.figure->transform()->SetPosition({3, 4, 0});
    level.body->OnGravityInvert();
    const Vector3 p = level.figure->transform()->position();
    // The flip negates both coordinates and then takes off the capsule's height: x = -3, y = -4 -
    // 2 = -6.
    EXPECT_NEAR(p.x, -3, 1e-4);
    EXPECT_NEAR(p.y, -6, 1e-4);
}

}  // namespace
}  // namespace folio
