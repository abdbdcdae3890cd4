// Juno and crates on a small level: pushing, pulling, standing points, stacking, water, portals.

#include "player/Pushable.h"

#include "../portals/PortalTestLevel.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCharacterBase.h"

#include "support/JunoOnAFloor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace folio {
namespace {

constexpr float k_Dt = 0.02f;
// Half a crate plus half of Juno's capsule, and a little air.
constexpr float k_StandOff = 0.97f;

struct CrateLevel {
    Engine engine;
    GameObject* juno = nullptr;
    PlayerCharacterBase* body = nullptr;

    explicit CrateLevel(float junoX = 0, float junoY = 0) {
        testsupport::MakeFloor(40);
        Instantiate(Template::Load("PlayerInput"));
        juno = Instantiate(Template::Load("Juno"), {junoX, junoY, 0});
        body = juno->GetComponent<PlayerCharacterBase>();
    }
    static Pushable* Crate(Vector2 at) {
        return Instantiate(Template::Load("Crate"), {at.x, at.y, 0})->GetComponent<Pushable>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
    void Hold(KeyCode key, bool down = true) { engine.input().QueueKey(key, down); }
    std::string State() const {
        return std::string(juno->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).fullPath);
    }
    float JunoX() const { return juno->transform()->position().x; }
};

float X(const Pushable* crate) { return crate->transform()->position().x; }

// What the crate's AudioSource is sounding: its clip, marked when looping; empty when silent.
std::string Sounding(const Pushable* crate) {
    const AudioSource* source = crate->GetComponent<AudioSource>();
    if (!source || !source->isPlaying() || !source->clip) return "";
    return source->clip->name() + (source->loop ? " (loop)" : "");
}

TEST(Pushing, NeedsInputTowardsTheCrate) {
    struct Case {
        float crateX;
        KeyCode key;
        bool pushes;
    };
    const Case cases[] = {
        {1.5f, KeyCode::D, true}, {-1.5f, KeyCode::A, true}, {1.5f, KeyCode::A, false}, {-1.5f, KeyCode::D, false}};
    for (const auto& c : cases) {
        CrateLevel level;
        Pushable* crate = CrateLevel::Crate({c.crateX, 0.5f});
        level.Frames(10);
        level.Hold(c.key);
        level.Frames(40);
        const float moved = X(crate) - c.crateX;
        EXPECT_EQ(level.State() == "NoWeapon.Pushing", c.pushes) << c.crateX << " " << level.State();
        if (c.pushes) {
            EXPECT_GT(std::abs(moved), 0.5f) << c.crateX;
            EXPECT_EQ(moved > 0, c.crateX > 0) << c.crateX;
        } else {
            EXPECT_NEAR(moved, 0, 0.01f) << c.crateX;
        }
    }
}

TEST(Pushing, JunoStandsAtTheStandingPointAndTheCrateTakesHerStep) {
    CrateLevel level;
    Pushable* crate = CrateLevel::Crate({1.5f, 0.5f});
    level.Frames(10);
    level.Hold(KeyCode::D);
    level.Frames(20);
    ASSERT_EQ(level.State(), "NoWeapon.Pushing");
    const float crateBefore = X(crate), junoBefore = level.JunoX();
    level.Frames(25);
    EXPECT_NEAR(X(crate) - crateBefore, level.JunoX() - junoBefore, 0.02f);
    // At the pushing speed: 0.4 of her full 10 units per second.
    EXPECT_NEAR(X(crate) - crateBefore, 0.4f * 10 * 25 * k_Dt, 0.1f);
    EXPECT_NEAR(level.JunoX(), crate->playerPushingRightPosition->position().x, 0.1f);
    EXPECT_NEAR(level.JunoX(), X(crate) - k_StandOff, 0.1f);
}

// The crate takes her step straight onto its body; a wall ahead stops it at the wall instead of
// letting her press it in, where the solver would squeeze it out through the floor.
TEST(Pushing, ACratePushedAtAWallStopsAtItAndStaysOnTheFloor) {
    CrateLevel level;
    testsupport::MakeBox({5.5f, 3}, {1, 6});  // its face at x = 5
    Pushable* crate = CrateLevel::Crate({2.5f, 0.5f});
    level.Frames(10);
    level.Hold(KeyCode::D);
    for (int i = 0; i < 200; ++i) {
        level.Frames(1);

        ASSERT_LE(X(crate), 4.5f + 0.02f) << "in the wall at frame " << i;
        ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "off the floor at frame " << i;
    }
    EXPECT_NEAR(X(crate), 4.5f, 0.05f) << "against the wall";
    EXPECT_NEAR(level.JunoX(), X(crate) - k_StandOff, 0.05f) << "and she stays behind it";
}

TEST(Pushing, ACrateCarriedFarAwayMidPushDoesNotPullHerAfterIt) {
    CrateLevel level;
    Pushable* crate = CrateLevel::Crate({1.5f, 0.5f});
    level.Frames(10);
    level.Hold(KeyCode::D);
    level.Frames(20);
    ASSERT_EQ(level.State(), "NoWeapon.Pushing");
    // As a portal does: the crate is elsewhere before its trigger has told her it left.
    crate->transform()->SetPosition({15, 0.5f, 0});
    const float before = level.JunoX();
    level.Frames(1);
    EXPECT_LT(level.JunoX() - before, 0.5f);
}

TEST(Pushing, WalkingOnTopOfACrateIsNoPush) {
    CrateLevel level(0, 1.05f);
    Pushable* crate = CrateLevel::Crate({0, 0.5f});
    level.Frames(10);
    level.Hold(KeyCode::D);
    level.Frames(4);
    EXPECT_EQ(level.State(), "NoWeapon.Locomotion");
    EXPECT_GT(level.juno->transform()->position().y, 0.9f);
    EXPECT_NEAR(X(crate), 0, 0.01f);
}

TEST(Pulling, NeedsDownHeldAndWalkingAway) {
    CrateLevel level(0.5f);
    Pushable* crate = CrateLevel::Crate({1.5f, 0.5f});
    level.Frames(10);
    level.Hold(KeyCode::S);
    level.Frames(10);
    EXPECT_EQ(level.State(), "NoWeapon.Crouch");  // down alone only crouches
    EXPECT_NEAR(X(crate), 1.5f, 0.01f);

    level.Hold(KeyCode::A);
    level.Frames(40);
    EXPECT_EQ(level.State(), "NoWeapon.Pulling");
    EXPECT_TRUE(level.body->IsPulling());
    EXPECT_EQ(level.body->GetFacing(), 1);  // looking at the crate while walking away from it
    EXPECT_LT(X(crate), 1.0f);
    EXPECT_NEAR(level.JunoX(), crate->playerPushingRightPosition->position().x, 0.1f);

    level.Hold(KeyCode::S, false);
    level.Frames(5);
    EXPECT_FALSE(level.body->IsPulling());
    EXPECT_NE(level.State(), "NoWeapon.Pulling");
}

TEST(Pushing, TheCrateThatOverlappedFirstIsTaken) {
    CrateLevel level;
    Pushable* first = CrateLevel::Crate({1.5f, 0.5f});
    level.Frames(10);
    level.Hold(KeyCode::D);
    level.Frames(20);
    ASSERT_EQ(level.State(), "NoWeapon.Pushing");
    // A second crate dropped on top, also overlapping her, comes second.
    Pushable* second = CrateLevel::Crate({X(first) + 0.2f, 1.5f});
    level.Frames(10);
    EXPECT_EQ(Sounding(first), "crate_push_loop (loop)");
    EXPECT_EQ(Sounding(second), "");
}

// The sounds of a push, as the crate's AudioSource plays them, each with the frames it lasted.
// A push ends when she lets go of the key or when the crate stops overlapping her.
TEST(Pushing, ACrateSoundsItsStartThenItsLoopAndItsEndWhenThePushStops) {
    struct Case {
        const char* name;
        void (*stop)(CrateLevel&);
    };
    const Case cases[] = {
        {"she lets go", [](CrateLevel& level) { level.Hold(KeyCode::D, false); }},
        {"the crate leaves her", [](CrateLevel&) { GameObject::Find("Crate/Balancer/TriggerZone")->SetActive(false); }},
    };
    // The clips' lengths in frames, give or take the frame in which the next sound takes over.
    const int startFrames = static_cast<int>(std::lround(AudioClip::Load("crate_push_start")->length() / k_Dt));
    const int endFrames = static_cast<int>(std::lround(AudioClip::Load("crate_push_end")->length() / k_Dt));
    for (const Case& c : cases) {
        CrateLevel level;
        const Pushable* crate = CrateLevel::Crate({1.5f, 0.5f});
        level.Frames(10);
        ASSERT_NE(crate->GetComponent<AudioSource>(), nullptr) << c.name;
        std::vector<std::pair<std::string, int>> heard;  // each sound and its frames
        auto listen = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                level.Frames(1);
                const std::string now = Sounding(crate);
                if (heard.empty() || heard.back().first != now) heard.emplace_back(now, 0);
                ++heard.back().second;
            }
        };
        listen(1);
        level.Hold(KeyCode::D);
        listen(40);
        ASSERT_EQ(level.State(), "NoWeapon.Pushing") << c.name;
        c.stop(level);
        listen(30);
        EXPECT_NE(level.State(), "NoWeapon.Pushing") << c.name;

        std::string order;
        for (const auto& [sound, frames] : heard) order += "[" + sound + "]";
        ASSERT_EQ(order, "[][crate_push_start][crate_push_loop (loop)][crate_push_end][]") << c.name;
        EXPECT_NEAR(heard[1].second, startFrames, 1) << c.name;
        EXPECT_NEAR(heard[3].second, endFrames, 1) << c.name;
    }
}

TEST(Crate, InWaterNoLongerMovesSideways) {
    CrateLevel level(-5);
    GameObject* water = Instantiate(Template::Load("Water"), {3, 0.5f, 0});
    water->GetComponent<BoxCollider2D>()->SetSize({4, 1});
    Pushable* crate = CrateLevel::Crate({3, 0.5f});
    level.Frames(5);
    EXPECT_TRUE(
        HasConstraint(crate->GetComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::FreezePositionX));
    crate->Move({1, 0});
    EXPECT_FLOAT_EQ(X(crate), 3);
    crate->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    level.Frames(10);
    EXPECT_NEAR(X(crate), 3, 0.001f);
}

GameObject* PourWaterUnderTheCrate() {
    GameObject* water = Instantiate(Template::Load("Water"), {3, 0.5f, 0});
    water->GetComponent<BoxCollider2D>()->SetSize({4, 1});
    return water;
}

// A crate knows the water that is there when it arrives: water gone or switched off then, or
// poured later, does not stop it, even once it is back.
TEST(Crate, OnlyWaterThereWhenItArrivesStopsIt) {
    struct Case {
        const char* name;
        Pushable* (*arrange)();  // pours the water and brings the crate, in some order
        bool stops;
    };
    const Case cases[] = {
        {"WaterThere",
         [] {
             PourWaterUnderTheCrate();
             return CrateLevel::Crate({3, 0.5f});
         },
         true},
        {"WaterDestroyed",
         [] {
             Object::Destroy(PourWaterUnderTheCrate());
             return CrateLevel::Crate({3, 0.5f});
         },
         false},
        {"WaterSwitchedOffThenOn",
         [] {
             GameObject* water = PourWaterUnderTheCrate();
             water->SetActive(false);
             Pushable* crate = CrateLevel::Crate({3, 0.5f});
             water->SetActive(true);
             return crate;
         },
         false},
        {"WaterPouredLater",
         [] {
             Pushable* crate = CrateLevel::Crate({3, 0.5f});
             PourWaterUnderTheCrate();
             return crate;
         },
         false},
    };
    for (const Case& c : cases) {
        CrateLevel level(-5);
        Pushable* crate = c.arrange();
        level.Frames(5);
        EXPECT_EQ(
            HasConstraint(crate->GetComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::FreezePositionX),
            c.stops)
            << c.name;
    }
}

TEST(Crate, DrawsInFrontOfTheCrateItStandsOn) {
    CrateLevel level(-5);
    Pushable* lower = CrateLevel::Crate({3, 0.5f});
    Pushable* upper = CrateLevel::Crate({3, 1.5f});
    lower->GetComponent<SpriteRenderer>()->sortingOrder = 4;
    level.Frames(5);
    EXPECT_TRUE(upper->Grounded());
    EXPECT_EQ(upper->GetComponent<SpriteRenderer>()->sortingOrder, 5);
    lower->GetComponent<SpriteRenderer>()->sortingOrder = 7;
    level.Frames(1);
    EXPECT_EQ(upper->GetComponent<SpriteRenderer>()->sortingOrder, 8);
}

TEST(Crate, BalancerIsResetOnlyPastOneDegree) {
    struct Case {
        float angle, balancerAngle;
    };
    for (const auto& c : {Case{0.5f, 0.5f}, Case{359, 0}}) {
        Engine engine;
        Pushable* crate = CrateLevel::Crate({0, 10});
        crate->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        crate->GetComponent<Rigidbody2D>()->SetRotation(c.angle);
        engine.RunFrame(k_Dt);
        const float z = crate->balancer->eulerAngles().z;
        EXPECT_NEAR(std::min(z, 360 - z), c.balancerAngle, 0.01f) << c.angle;
    }
}

TEST(Crate, LeavesAPortalWithTheSpeedItEnteredWith) {
    using portal_test::PortalLevel;
    PortalLevel level;
    PortalLevel::Wall({-3, -1}, {3, 0});
    PortalLevel::Wall({9, 0}, {10, 10});
    level.holder->SpawnPortal({0, 0}, {0, 1}, true);
    level.holder->SpawnPortal({10, 5}, {1, 0}, false);
    Pushable* crate = CrateLevel::Crate({0, 2});
    Rigidbody2D* rb = crate->GetComponent<Rigidbody2D>();
    float fallSpeed = 0;
    for (int i = 0; i < 60 && crate->exitPortal == Portable::ExitPortal::None; ++i) {
        fallSpeed = -rb->velocity().y;
        level.Frames(1);
    }
    ASSERT_EQ(crate->exitPortal, Portable::ExitPortal::Secondary);
    EXPECT_GT(X(crate), 10);
    // The entry speed plus the portal's little extra, give or take the last step's gravity.
    EXPECT_NEAR(rb->velocity().x, fallSpeed + 0.1962f, 9.81f * k_Dt + 0.01f);
}

}  // namespace
}  // namespace folio
