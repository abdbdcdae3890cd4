// The shooter (templates/Spitter.json) on the test floor at the origin, facing right, Juno
// standing 6 units ahead: its tree's cycle, its shots and their pool, through engine frames.

#include "enemies/EnemyTestPage.h"

#include "enemies/SpitterBT.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/BulletPool.h"
#include "foundation/Damageable.h"
#include "portals/Portable.h"
#include "portals/PortalHolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

namespace folio {
namespace {

using testsupport::EnemyTestPage;
using testsupport::MakeBox;

struct SpitterPage : EnemyTestPage {
    EnemyBehaviour* spitter = nullptr;
    Animator* animator = nullptr;
    BulletPool* pool = nullptr;
    Damageable* junoHealth = nullptr;

    explicit SpitterPage(float junoX = 6) : EnemyTestPage({junoX, 0, 0}) {
        spitter = Spawn("Spitter", {0, 0, 0});
        animator = spitter->GetComponent<Animator>();
        pool = BulletPool::GetObjectPool(Template::Load("Spit"), 8);
        junoHealth = world.juno->GetComponent<Damageable>();
    }
    // The pool entry of each glob launched in the frames run, by its index in the pool.
    std::vector<int> RunCountingShots(float seconds, std::vector<float>* times = nullptr) {
        std::vector<int> shots;
        std::vector<bool> wasOut(pool->pool().size(), false);
        const float end = Time::time() + seconds;
        while (Time::time() < end) {
            Frames(1);
            for (size_t i = 0; i < pool->pool().size(); ++i) {
                if (i >= wasOut.size()) wasOut.push_back(false);
                const bool out = !pool->pool()[i]->inPool;
                if (out && !wasOut[i]) {
                    shots.push_back(static_cast<int>(i));
                    if (times) times->push_back(Time::time());
                }
                wasOut[i] = out;
            }
        }
        return shots;
    }
};

TEST(SpitterCycle, SetsShootingInTheThirdFrameAfterSpottingJuno) {
    SpitterPage page;
    int spottedAt = -1, shootingAt = -1;
    for (int frame = 0; frame < 30 && shootingAt < 0; ++frame) {
        page.Frames(1);
        if (spottedAt < 0 && page.spitter->Target()) spottedAt = frame;
        if (page.animator->GetBool("Shooting") || EnemyTestPage::State(*page.spitter) == "Attack") shootingAt = frame;
    }
    ASSERT_GE(spottedAt, 0);
    EXPECT_EQ(shootingAt - spottedAt, 3) << "sight, facing, then the trigger";
}

TEST(SpitterCycle, WaitsForeverForAnAttackStateThatNeverComesAndChecksNothingMeanwhile) {
    SpitterPage page;
    page.Frames(6);
    ASSERT_NE(page.spitter->Target(), nullptr);
    page.animator->SetEnabled(false);  // its state machine stands still
    page.Frames(4);
    page.PutJuno({-40, 0});
    page.Seconds(3 * page.spitter->timeBeforeTargetLost);
    EXPECT_NE(page.spitter->Target(), nullptr) << "no sight check ran, so the target was never dropped";
    EXPECT_EQ(page.RunCountingShots(1).size(), 0u);
}

TEST(SpitterCycle, ShootsAtTheAnimationsPaceFromThePoolsFirstFreeEntry) {
    SpitterPage page;
    page.junoHealth->EnableInvulnerability(true);  // she stays put under fire
    std::vector<float> times;
    const std::vector<int> shots = page.RunCountingShots(7, &times);
    ASSERT_GE(shots.size(), 4u);
    // The spit clip and the reload after it, 0.6 + 0.9 s: not the behaviour's one-second timer.
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.5f, 0.05f) << "shot " << i;
    // Each glob struck Juno and went back before the next was taken.
    for (int entry : shots) EXPECT_EQ(entry, 0);
}

// Spotted ahead, Juno steps to where she then stands; a spitter that knows her turns round to
// her and its next glob flies her way.
class SpitterFacing : public ::testing::TestWithParam<float> {};

TEST_P(SpitterFacing, TurnsToAKnownTargetAndSpitsTowardsHer) {
    const float junoX = GetParam();
    SpitterPage page(6);
    page.junoHealth->EnableInvulnerability(true);
    page.Frames(2);
    ASSERT_NE(page.spitter->Target(), nullptr);
    page.PutJuno({junoX, 0});
    float launchX = 0;
    for (int i = 0; i < 60 * 2 && launchX == 0; ++i) {
        page.Frames(1);
        const auto& entry = page.pool->pool()[0];
        if (!entry->inPool) launchX = entry->instance->GetComponent<Rigidbody2D>()->velocity().x;
    }
    EXPECT_EQ(page.spitter->spriteForward().x, junoX > 0 ? 1 : -1);
    EXPECT_GT(launchX * junoX, 0) << "the glob flies her way";
}

INSTANTIATE_TEST_SUITE_P(Enemies, SpitterFacing, ::testing::Values(5.0f, -5.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::string(info.param > 0 ? "StillAhead" : "NowBehind");
                         });

// A hit knocks an enemy back in a hop; the spitter, which never walks, lands and stands where the
// hop took it instead of sliding on for ever.
TEST(SpitterHit, TheKnockBackEndsWhereTheHopLands) {
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    EnemyBehaviour* spitter = page.Spawn("Spitter", {0, 0, 0});
    page.Frames(5);
    ASSERT_GE(spitter->GetComponent<Damageable>()->CurrentHealth(), 2);
    page.Hazard({0.2f, 0});
    page.Frames(60);
    const float landed = spitter->transform()->position().x;
    EXPECT_LT(landed, -0.1f) << "knocked away from the hazard";
    page.Frames(120);
    EXPECT_NEAR(spitter->transform()->position().x, landed, 1e-3) << "and no further";
    EXPECT_FALSE(spitter->dead());
}

TEST(SpitterShot, AGlobOnItsArcHitsJunoAndGoesBackToItsPool) {
    SpitterPage page;
    const int before = page.junoHealth->CurrentHealth();
    bool flew = false;
    for (int i = 0; i < 60 * 3 && page.junoHealth->CurrentHealth() == before; ++i) {
        page.Frames(1);
        flew = flew || !page.pool->pool()[0]->inPool;
    }
    EXPECT_TRUE(flew);
    EXPECT_EQ(page.junoHealth->CurrentHealth(), before - 1);
    page.Frames(2);
    EXPECT_TRUE(page.pool->pool()[0]->inPool);
}

// A wall between the spitter and Juno carries the main portal on its face; the secondary one
// lies in the floor behind the spitter. The glob aimed at Juno passes the pair and comes up out
// of the floor, still pooled and in flight.
TEST(SpitterShot, AGlobPassesThePortalsAsAnyPortableDoes) {
    SpitterPage page(8);
    page.junoHealth->EnableInvulnerability(true);
    MakeBox({4.5f, 5}, {1, 10});
    PortalHolder* holder = PortalHolder::Instance();
    ASSERT_NE(holder, nullptr);
    holder->SpawnPortal({4, 1.6f}, {-1, 0}, true);
    holder->SpawnPortal({-6, 0}, {0, 1}, false);
    GameObject* glob = nullptr;
    Portable* portable = nullptr;
    for (int i = 0; i < 60 * 3 && !(portable && portable->exitPortal == Portable::ExitPortal::Secondary); ++i) {
        page.Frames(1);
        if (!glob && !page.pool->pool()[0]->inPool) {
            glob = page.pool->pool()[0]->instance.get();
            portable = glob->GetComponent<Portable>();
        }
    }
    ASSERT_NE(portable, nullptr);
    EXPECT_EQ(portable->exitPortal, Portable::ExitPortal::Secondary);
    EXPECT_TRUE(glob->activeSelf());
    EXPECT_GT(glob->GetComponent<Rigidbody2D>()->velocity().y, 0) << "up out of the floor";
    EXPECT_NEAR(glob->transform()->position().x, -6, 1);
}

struct LaunchCase {
    const char* name;
    Vector3 target, origin;
    bool reachable;
    Vector3 lob;  // the launch when out of reach
};
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class SpitterLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(SpitterLaunch, AimsOnAnArcAtMostThirtyFastOrLobsTowardsWhatItCannotReach) {
    const LaunchCase& c = GetParam();
    Engine engine;
    const Vector3 v = EnemyBehaviour::GetProjectilVelocity(c.target, c.origin);
    if (!c.reachable) {
        EXPECT_NEAR(v.x, c.lob.x, 1e-4f);
        EXPECT_NEAR(v.y, c.lob.y, 1e-4f);
        return;
    }
    EXPECT_LE(v.magnitude(), EnemyBehaviour::k_MaxLaunchSpeed + 1e-3f);
    // Where the arc is at the target's x, it is at the target's height.
    const Vector2 g = Physics2D::gravity();
    const Vector3 d = c.target - c.origin;
    const float t = d.x / v.x;
    EXPECT_NEAR(v.y * t + 0.5f * g.y * t * t, d.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Enemies, SpitterLaunch,
                         ::testing::Values(LaunchCase{"NearAhead", {6, 0, 0}, {0, 1, 0}, true, {}},
                                           LaunchCase{"UpOnALedge", {8, 4, 0}, {0, 1, 0}, true, {}},
                                           LaunchCase{"BehindAndBelow", {-12, -5, 0}, {0, 1, 0}, true, {}},
                                           LaunchCase{"OutOfReachAhead", {200, 0, 0}, {0, 0, 0}, false, {30, 21, 0}},
                                           LaunchCase{"OutOfReachBehind", {-200, 3, 0}, {0, 0, 0}, false, {-30, 21, 0}},
                                           LaunchCase{
                                               "OutOfReachStraightAbove", {0, 100, 0}, {0, 0, 0}, false, {0, 21, 0}}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
