// The biter (templates/Chomper.json) on the test floor: Juno stands at rest, the biter starts at
// the origin facing right. Its senses, its patrol at walls and ledges, its chase, its bite and
// its reactions to hits, all through engine frames.

#include "enemies/EnemyTestPage.h"

#include "effects/VFXController.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Damageable.h"
#include "input/PlayerInput.h"

#include "foundation/Damager.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

namespace folio {
namespace {

using testsupport::EnemyTestPage;
using testsupport::k_Frame;
using testsupport::MakeBox;

// -- Spotting --

struct SightCase {
    const char* name;
    float junoX;
    float viewDistance, viewDirection, viewFov;
    int facing;  // the biter's, set before the first frame
    bool control;
    bool spotted;
};
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }

class ChomperSpotting : public ::testing::TestWithParam<SightCase> {};

TEST_P(ChomperSpotting, SpotsJunoOnlyInsideItsConeAndWhileSheHasControl) {
    const SightCase& c = GetParam();
    EnemyTestPage page({c.junoX, 0, 0});
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    chomper->speed = 0;  // stands still, so distances and angles stay exact
    chomper->viewDistance = c.viewDistance;
    chomper->viewDirection = c.viewDirection;
    chomper->viewFov = c.viewFov;
    chomper->SetFacingData(c.facing);
    if (!c.control) page.world.input->ReleaseControl(false);
    page.Frames(20);
    EXPECT_EQ(chomper->Target() != nullptr, c.spotted);
    EXPECT_EQ(EnemyTestPage::State(*chomper) != "Patrol", c.spotted) << EnemyTestPage::State(*chomper);
}

INSTANTIATE_TEST_SUITE_P(Enemies, ChomperSpotting,
                         ::testing::Values(SightCase{"InReachAhead", 5, 7, 0, 90, 1, true, true},
                                           SightCase{"AtExactlyTheViewDistance", 7, 7, 0, 90, 1, true, true},
                                           SightCase{"JustBeyondTheViewDistance", 7.01f, 7, 0, 90, 1, true, false},
                                           SightCase{"OnTheConeBorder", 5, 7, 30, 60, 1, true, true},
                                           SightCase{"JustOutsideTheCone", 5, 7, 30, 59.9f, 1, true, false},
                                           SightCase{"OnTheBorderOfTheMirroredCone", -5, 7, 30, 60, -1, true, true},
                                           SightCase{"Behind", -5, 7, 0, 90, 1, true, false},
                                           SightCase{"InReachWithoutControl", 5, 7, 0, 90, 1, false, false}),
                         [](const ::testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

// -- Forgetting --

struct MemoryCase {
    const char* name;
    float junoXAfter;  // where Juno is put once spotted from x = 5
    bool forgotten;    // within timeBeforeTargetLost + a few steps
};
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class ChomperMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(ChomperMemory, ForgetsATargetOutOfSightAtTheFirstCheckAfterTimeBeforeTargetLost) {
    const MemoryCase& c = GetParam();
    EnemyTestPage page({5, 0, 0});
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    chomper->speed = 0;
    chomper->viewDistance = 7;
    chomper->timeBeforeTargetLost = 1;
    page.Frames(40);  // spotted, and into the chase
    ASSERT_EQ(EnemyTestPage::State(*chomper), "RunToTarget");
    page.PutJuno({c.junoXAfter, 0});
    page.Frames(1);
    const float movedAt = Time::time();
    float forgottenAt = -1;
    for (int i = 0; i < 120 && forgottenAt < 0; ++i) {
        page.Frames(1);
        if (!chomper->Target()) forgottenAt = Time::time();
    }
    if (!c.forgotten) {
        EXPECT_LT(forgottenAt, 0) << "kept in sight";
        return;
    }
    ASSERT_GE(forgottenAt, 0);
    // The sight timer counts down in physics steps of 0.02 s and is checked every frame.
    EXPECT_GE(forgottenAt - movedAt, 1 - 0.02f - 1e-4f);
    EXPECT_LE(forgottenAt - movedAt, 1 + 0.04f + 1e-4f);
    page.Frames(1);
    EXPECT_EQ(EnemyTestPage::State(*chomper), "Patrol") << "the lost target leads back to the patrol";
}

INSTANTIATE_TEST_SUITE_P(Enemies, ChomperMemory,
                         ::testing::Values(MemoryCase{"OutOfReach", 30, true},
                                           MemoryCase{"AtExactlyTheViewDistanceSheIsNotSeenAnyMore", 7, true},
                                           MemoryCase{"JustInsideTheViewDistance", 6.9f, false}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

// -- Patrol and chase at walls and ledges --

struct ObstacleCase {
    const char* name;
    bool ledge;  // a raised stretch of floor with edges at x = -5 and x = 5; else walls there
};
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class ChomperObstacles : public ::testing::TestWithParam<ObstacleCase> {};

void BuildObstacles(bool ledge, float top) {
    if (ledge) {
        MakeBox({0, top - 0.5f}, {10, 1});
    } else {
        MakeBox({-5.5f, 1}, {1, 2});
        MakeBox({5.5f, 1}, {1, 2});
    }
}

TEST_P(ChomperObstacles, APatrolTurnsRoundAtEachEndFacingItsNewWayInTheSameFrame) {
    const ObstacleCase& c = GetParam();
    const float top = c.ledge ? 3 : 0;
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    BuildObstacles(c.ledge, top);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, top, 0});
    int turns = 0;
    float lastFacing = chomper->spriteForward().x;
    float lo = 0, hi = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        page.Frames(1);
        const Vector3 p = chomper->transform()->position();
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        ASSERT_NEAR(p.y, top, 1e-3f) << "frame " << i << ": off the ground";
        if (chomper->moveVector().x != 0) {
            ASSERT_EQ(chomper->moveVector().x > 0, chomper->spriteForward().x > 0) << "frame " << i;
        }
        if (chomper->spriteForward().x != lastFacing) ++turns;
        lastFacing = chomper->spriteForward().x;
    }
    EXPECT_GE(turns, 3);
    EXPECT_GT(lo, -5.0f);
    EXPECT_LT(hi, 5.0f);
    // At walls it turns `speed` units short (its probe reaches that far); at ledges at the edge.
    EXPECT_GT(hi - lo, c.ledge ? 8.0f : 4.5f) << "it walks the whole stretch";
}

// The wall probe reaches twice the speed ahead in a chase, so a wall that close ends it in its
// first update; the ledge probe looks under the body's front edge, so the chase runs up to the
// edge and ends there.
TEST_P(ChomperObstacles, AChaseThatMeetsAWallOrALedgeGivesUpAtOnce) {
    const ObstacleCase& c = GetParam();
    const float top = c.ledge ? 3 : 0;
    EnemyTestPage page({8, 0, 0});
    BuildObstacles(c.ledge, top);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {1.5f, top, 0});
    chomper->viewDistance = 9;
    int chases = 0, framesInChase = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        page.Frames(1);
        if (EnemyTestPage::State(*chomper) == "RunToTarget" && chomper->Target()) {
            if (framesInChase++ == 0) ++chases;
            // The frame it enters, then the first update of the chase, which gives up.
            if (!c.ledge) {
                ASSERT_LE(framesInChase, 2) << "frame " << i << ": the chase went on";
            }
        } else {
            framesInChase = 0;
        }
        const Vector3 p = chomper->transform()->position();
        ASSERT_NEAR(p.y, top, 1e-3f) << "frame " << i << ": it fell";
        ASSERT_LT(p.x, 5.0f) << "frame " << i;
        if (!c.ledge) {
            ASSERT_LT(std::abs(chomper->moveVector().x), 2 * chomper->speed) << "frame " << i << ": it ran";
        }
    }
    EXPECT_GE(chases, 1);
}

INSTANTIATE_TEST_SUITE_P(Enemies, ChomperObstacles,
                         ::testing::Values(ObstacleCase{"Walls", false}, ObstacleCase{"Ledges", true}),
                         [](const ::testing::TestParamInfo<ObstacleCase>& info) {
                             return std::string(info.param.name);
                         });

// -- The bite --

TEST(ChomperBite, ChasesInToBitingRangeLungesAndHurtsJuno) {
    EnemyTestPage page({5, 0, 0});
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    auto* juno = page.world.juno->GetComponent<Damageable>();
    float lunge = 0;
    bool attacked = false;
    for (int i = 0; i < 60 * 3 && juno->CurrentHealth() == juno->startingHealth; ++i) {
        page.Frames(1);
        if (EnemyTestPage::State(*chomper) == "Attack") {
            attacked = true;
            lunge = std::max(lunge, chomper->moveVector().x);
        }
    }
    EXPECT_TRUE(attacked);
    EXPECT_FLOAT_EQ(lunge, chomper->attackForce.x) << "the lunge is attackForce along its facing";
    EXPECT_EQ(juno->CurrentHealth(), juno->startingHealth - 1);
}

// Juno carries a melee hit box but no blow: a biter standing in it, facing away, is not hurt.
TEST(JunoMelee, HerHitBoxIsThereAndStaysDisarmed) {
    EnemyTestPage page({0, 0, 0});
    page.world.input->ReleaseControl(false);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {1, 0, 0});
    chomper->speed = 0;
    page.Frames(60);
    ASSERT_NE(page.world.juno->meleeDamager.get(), nullptr);
    EXPECT_FALSE(page.world.juno->meleeDamager->CanDamage());
    const Damageable* health = chomper->GetComponent<Damageable>();
    EXPECT_EQ(health->CurrentHealth(), health->startingHealth);
}

// -- Hits --

TEST(ChomperHits, AKillingHitStartsNoFlickerAndTheDeathTakesTheBiterOut) {
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    chomper->speed = 0;
    chomper->GetComponent<Damageable>()->startingHealth = 1;
    page.Frames(2);
    chomper->GetComponent<Damageable>()->SetHealth(1);
    page.Hazard({0, 0});
    bool sawHit = false;
    page.Frames(3);
    EXPECT_TRUE(chomper->dead());
    EXPECT_FALSE(chomper->flickering());
    EXPECT_FALSE(chomper->GetComponent<Collider2D>()->enabled());
    for (int i = 0; i < 60 && chomper->gameObject()->activeSelf(); ++i) {
        sawHit = sawHit || EnemyTestPage::State(*chomper) == "Hit";
        EXPECT_EQ(EnemyTestPage::State(*chomper), "Death");
        page.Frames(1);
    }
    EXPECT_FALSE(sawHit);
    EXPECT_FALSE(chomper->gameObject()->activeSelf()) << "the end of the death clip deactivates it";
}

TEST(ChomperHits, AHitAtZeroHealthSetsNoTriggerAndStartsNoFlicker) {
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    chomper->speed = 0;
    page.Frames(2);
    chomper->GetComponent<Damageable>()->SetHealth(0);
    // Let through any shield: the behaviour itself must refuse a hit at 0 health.
    page.Hazard({0, 0}, 1, true);
    page.Frames(3);
    EXPECT_FALSE(chomper->flickering());
    EXPECT_FALSE(chomper->GetComponent<Animator>()->GetBool("Hit"));
    EXPECT_EQ(EnemyTestPage::State(*chomper), "Patrol");
}

TEST(ChomperHits, ASecondHitDuringTheFlickerStartsItAgainFromTheStart) {
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    chomper->speed = 0;
    auto* sprite = chomper->GetComponent<SpriteRenderer>();
    const float duration = chomper->GetComponent<Damageable>()->invulnerabilityDuration;
    page.Frames(2);
    Damager* hazard = page.Hazard({0, 0}, 0, true);
    page.Frames(2);
    ASSERT_TRUE(chomper->flickering());
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f) << "a hit shows the transparent colour first";
    EXPECT_EQ(VFXController::Instance()->runningCount(), 1u) << "and a spark";
    page.Seconds(0.4f);
    hazard->transform()->SetPosition(chomper->transform()->position());
    hazard->EnableDamage();
    page.Frames(2);
    const float secondAt = Time::time();
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);
    // Past the end of the first flicker, the second one still runs ...
    while (Time::time() < secondAt + duration - 0.1f) page.Frames(1);
    EXPECT_TRUE(chomper->flickering());
    // ... and ends one invulnerability after the second hit, on the original colour.
    while (Time::time() < secondAt + duration + 0.05f) page.Frames(1);
    EXPECT_FALSE(chomper->flickering());
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
}

}  // namespace
}  // namespace folio
