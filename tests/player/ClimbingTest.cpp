// Juno and a ledge: grabbing its top edge from a jump, climbing onto it when there is room,
// refused attempts under a low ceiling, moving ledges, letting go. Real frames throughout.

#include "player/EdgeClimber.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerCharacter.h"

#include "support/JunoOnAFloor.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace folio {
namespace {

constexpr float k_Dt = 1.0f / 60.0f;
// The ledge's wall faces Juno at this x; its top is this high.
constexpr float k_Face = 3;
constexpr float k_Top = 5.5f;
// Her hands' box rests on the ledge top: its centre is this far above her feet.
constexpr float k_Hands = 1.75f;

struct LedgeLevel {
    Engine engine;
    testsupport::LogCapture log;
    testsupport::JunoOnAFloor page{80};
    GameObject* ledge = testsupport::MakeBox({k_Face + 5, k_Top / 2}, {10, k_Top});

    PlayerCharacter* juno() const { return page.juno; }
    Vector2 Feet() const { return Vector2(page.juno->transform()->position()); }
    std::string State() const {
        return std::string(page.juno->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).fullPath);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    void Key(KeyCode key, bool down) { engine.input().QueueKey(key, down); }
    // Frames until `done` holds, at most `limit`; whether it did.
    bool Until(const std::function<bool()>& done, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.RunFrame(k_Dt);
        }
        return done();
    }
    // Runs at the wall and jumps; true once she hangs.
    bool JumpAtTheLedge() {
        Frames(5);
        Key(KeyCode::D, true);
        Frames(3);
        Key(KeyCode::Space, true);
        Frames(20);
        Key(KeyCode::Space, false);
        return Until([&] { return juno()->IsHanging(); }, 120);
    }
};

TEST(Climbing, AJumpAtALedgeGrabsItsEdgeAndUpClimbsOntoIt) {
    for (KeyCode up : {KeyCode::W, KeyCode::Space}) {
        LedgeLevel level;
        ASSERT_TRUE(level.JumpAtTheLedge());
        level.Key(KeyCode::D, false);
        level.Frames(10);
        // Hanging by her hands, the box of the hand in front on the ledge top.
        EXPECT_EQ(level.State(), "NoWeapon.Hanging");
        EXPECT_NEAR(level.Feet().y, k_Top + 0.05f - k_Hands, 0.02f);
        EXPECT_LT(level.Feet().x, k_Face);
        EXPECT_TRUE(level.log.Mentions("Grabbed an edge. To land at: (3.1, 5.6). myself: Juno"));

        level.Key(up, true);
        level.Frames(2);
        level.Key(up, false);
        EXPECT_TRUE(level.juno()->IsClimbing());
        EXPECT_EQ(level.State(), "NoWeapon.Climb");
        // Part way up, she is on the line from where she hung to the landing point.
        level.Frames(20);
        EXPECT_GT(level.Feet().y, k_Top + 0.05f - k_Hands + 0.3f);
        EXPECT_LT(level.Feet().y, k_Top);
        ASSERT_TRUE(level.Until([&] { return !level.juno()->IsClimbing(); }, 120));
        level.Frames(10);
        EXPECT_EQ(level.State(), "NoWeapon.Locomotion");
        EXPECT_NEAR(level.Feet().y, k_Top, 0.02f) << "standing on the ledge";
        EXPECT_GT(level.Feet().x, k_Face);
        EXPECT_FALSE(level.juno()->IsHanging());
    }
}

TEST(Climbing, HoldingDownWhileHangingDoesNothing) {
    LedgeLevel level;
    ASSERT_TRUE(level.JumpAtTheLedge());
    level.Key(KeyCode::D, false);
    level.Key(KeyCode::S, true);
    level.Frames(60);
    EXPECT_TRUE(level.juno()->IsHanging());
    EXPECT_FALSE(level.juno()->IsClimbing());
    EXPECT_EQ(level.State(), "NoWeapon.Hanging");
}

TEST(Climbing, OnlyTheHandInFrontReaches) {
    LedgeLevel level;
    GameObject* left = level.juno()->transform()->Find("ClimberLeft")->gameObject();
    GameObject* right = level.juno()->transform()->Find("ClimberRight")->gameObject();
    level.Key(KeyCode::D, true);
    level.Frames(5);
    EXPECT_TRUE(right->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(left->GetComponent<BoxCollider2D>()->enabled());
    level.Key(KeyCode::D, false);
    level.Key(KeyCode::A, true);
    level.Frames(5);
    EXPECT_FALSE(right->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(left->GetComponent<BoxCollider2D>()->enabled());
}

// She needs her capsule's height (1.9) above her hands to stand up there.
TEST(Climbing, AClimbNeedsRoomToStandAboveTheLedge) {
    struct Case {
        float room;  // from her hands up to the ceiling over the ledge
        bool climbs;
    };
    for (const Case c : {Case{1.8f, false}, Case{2.0f, true}}) {
        LedgeLevel level;
        const float ceiling = k_Top + 0.05f + c.room;
        testsupport::MakeBox({k_Face + 4.5f, ceiling + 0.5f}, {10, 1});
        ASSERT_TRUE(level.JumpAtTheLedge()) << c.room;
        level.Key(KeyCode::D, false);
        level.Key(KeyCode::W, true);
        level.Frames(3);
        EXPECT_EQ(level.juno()->IsClimbing(), c.climbs) << c.room;
        EXPECT_EQ(level.log.Mentions("Not enough space to stand at climbing destination. myself: Juno"), !c.climbs)
            << c.room;
        if (c.climbs) continue;
        // The refused attempt plays once and leaves her hanging, ready to try again.
        EXPECT_EQ(level.State(), "NoWeapon.ClimbAttempt");
        level.Key(KeyCode::W, false);
        EXPECT_TRUE(level.Until([&] { return level.State() == "NoWeapon.Hanging"; }, 120));
        EXPECT_FALSE(level.juno()->IsClimbAttempting());
        EXPECT_TRUE(level.juno()->IsHanging());
    }
}

TEST(Climbing, ALedgeMovingFasterThanOneUnitASecondIsNotGrabbed) {
    for (const float speed : {1.0f, 1.5f}) {
        LedgeLevel level;
        auto* body = level.ledge->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity({speed, 0});
        const bool grabbed = level.JumpAtTheLedge();
        EXPECT_EQ(grabbed, speed <= 1.0f) << speed;
        EXPECT_EQ(level.log.Mentions("Trying to hang on to moving object. myself: Juno"), speed > 1.0f) << speed;
    }
}

// Hanging ends when the hand's box leaves whatever it touches: turning away from the ledge
// switches that hand off, and she drops.
TEST(Climbing, TurningAwayFromTheLedgeLetsGo) {
    LedgeLevel level;
    ASSERT_TRUE(level.JumpAtTheLedge());
    level.Key(KeyCode::D, false);
    level.Frames(5);
    level.Key(KeyCode::A, true);
    level.Frames(3);
    EXPECT_FALSE(level.juno()->IsHanging());
    EXPECT_TRUE(level.log.Mentions("Not hanging anymore. Exit the collision with: Box. myself: Juno"));
    level.Key(KeyCode::A, false);
    EXPECT_TRUE(level.Until([&] { return level.Feet().y < 0.01f; }, 120)) << "back on the floor";
}

// A one-way ledge against a wall, jumped up through and caught facing the wall: the landing
// point lies in the wall, so the climb is refused instead of putting her inside it.
TEST(Climbing, ALandingInsideAWallIsRefused) {
    Engine engine;
    testsupport::LogCapture log;
    testsupport::JunoOnAFloor page{80, {-4, 0, 0}};
    testsupport::MakeBox({-7, 5}, {2, 10});                                              // the wall, its face at x = -6
    GameObject* ledge = Instantiate(Template::Load("OneWayPlatform"), {-4, 5.375f, 0});  // top 5.5: a grab, not a jump
    ASSERT_NE(ledge, nullptr);
    auto key = [&](KeyCode k, bool down) { engine.input().QueueKey(k, down); };
    for (int i = 0; i < 5; ++i) engine.RunFrame(k_Dt);
    key(KeyCode::A, true);
    for (int attempt = 0; attempt < 40; ++attempt) {
        key(KeyCode::Space, true);
        for (int i = 0; i < 20; ++i) engine.RunFrame(k_Dt);
        key(KeyCode::Space, false);
        for (int i = 0; i < 20; ++i) engine.RunFrame(k_Dt);
        const Vector3 at = page.juno->transform()->position();
        ASSERT_GE(at.x - 0.45f, -6.01f) << "inside the wall after " << attempt << " jumps";
        ASSERT_GT(at.y, -0.01f) << "fell through after " << attempt << " jumps";
    }
    EXPECT_TRUE(log.Mentions("Grabbed an edge"));
    EXPECT_TRUE(log.Mentions("Not enough space to stand at climbing destination"));
}

}  // namespace
}  // namespace folio
