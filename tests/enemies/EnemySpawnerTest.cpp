// Spawners from the game's template on the test floor, Juno far away without control, the
// pooled biters patrolling. Deaths are dealt by a one-shot hazard over the chosen biter.

#include "enemies/EnemySpawner.h"
#include "enemies/EnemyTestPage.h"

#include "engine/core/Time.h"
#include "foundation/Damageable.h"
#include "foundation/PersistentDataManager.h"
#include "input/PlayerInput.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace folio {
namespace {

using testsupport::EnemyTestPage;

// Holds the one spawner under test and the helpers that read its pool. The helpers go through
// `spawner`, so a test that destroys the spawner must store a new one here before it calls any of
// them.
struct SpawnerPage : EnemyTestPage {
    EnemySpawner* spawner = nullptr;

    SpawnerPage(int concurrent, int total, int initialPool = 2, const char* tag = "TestSpawner")
        : EnemyTestPage({-30, 0, 0}) {
        // Seeded before the spawner is made, so what it draws from this generator repeats from run
        // to run.
        Random::InitState(7);
        world.input->ReleaseControl(false);
        spawner = Add(concurrent, total, initialPool, tag);
    }
    EnemySpawner* Add(int concurrent, int total, int initialPool, const char* tag) {
        GameObject* go = Instantiate(Template::Load("EnemySpawner"), Vector3{0, 0, 0});
        auto* s = go->GetComponent<EnemySpawner>();
        // No frame runs between Instantiate and these assignments, so the spawner meets its first
        // frame with the test's values already in place.
        s->concurrentEnemiesToBeSpawned = concurrent;
        s->totalEnemiesToBeSpawned = total;
        s->SetInitialPoolCount(initialPool);
        s->spawnArea = 24;
        // With the removal delay below, a death is replaced 1 + 2 = 3 seconds later, which the
        // timing tests rely on.
        s->spawnDelay = 2;
        s->removalDelay = 1;
        s->SetDataSettings(tag, PersistenceType::ReadWrite);
        return s;
    }
    // A biter stops counting the moment its behaviour is dead, even while its object is still
    // active for the death clip. A drop in the count therefore marks the time of death, not the
    // return to the pool. The pointers are borrowed from the pool's entries.
    std::vector<Enemy*> Alive() const {
        std::vector<Enemy*> alive;
        for (const auto& e : spawner->pool())
            if (!e->inPool && e->instance->activeSelf() && !e->enemyBehaviour->dead()) alive.push_back(e.get());
        return alive;
    }
    int ActiveCount() const { return static_cast<int>(Alive().size()); }
    // The living biter farthest from the others, so the hazard over it hits it alone.
    Enemy* Loner() const {
        std::vector<Enemy*> alive = Alive();
        Enemy* best = nullptr;
        float bestGap = -1;
        // Each biter's gap is the distance to its nearest living neighbour, and the widest gap
        // wins. At x = -6, 1 and 3 the gaps are 7, 2 and 2, so the one at -6 is chosen. A tie
        // keeps the earlier pool entry, a single survivor keeps the 1e9 gap and is returned, and
        // with nobody alive the result is null, so callers need at least one living biter.
        for (Enemy* e : alive) {
            float gap = 1e9f;
            for (Enemy* o : alive)
                if (o != e) gap = std::min(gap, std::abs(X(*o) - X(*e)));
            if (gap > bestGap) bestGap = gap, best = e;
        }
        return best;
    }
    static float X(const Enemy& e) { return e.instance->transform()->position().x; }
    void Kill(Enemy& enemy) { Hazard(Vector2(enemy.instance->transform()->position()), 10); }
    // Runs frames until `done` or `limit` seconds; the game time then, or -1.
    float RunUntil(const std::function<bool()>& done, float limit) {
        const float end = Time::time() + limit;
        // A frame runs before each check, so a condition that already holds is reported one frame
        // later.
        while (Time::time() < end) {
            Frames(1);
            if (done()) return Time::time();
        }
        return -1;
    }
};

constexpr float k_Slack = 0.05f;  // a few frames

TEST(EnemySpawner, KeepsItsConcurrentCountUntilTheTotalAndReplacesEachDeathAfterBothDelays) {
    SpawnerPage page(3, 5);
    page.Frames(3);
    ASSERT_EQ(page.ActiveCount(), 3);
    EXPECT_EQ(page.spawner->totalSpawnedEnemyCount(), 3);
    // Three biters are out at the start, so two replacements bring the total from 3 to the limit
    // of 5.
    for (int replacement = 0; replacement < 2; ++replacement) {
        page.Kill(*page.Loner());
        const float diedAt = page.RunUntil([&] { return page.ActiveCount() == 2; }, 1);
        ASSERT_GE(diedAt, 0) << "replacement " << replacement;
        const float back = page.RunUntil([&] { return page.ActiveCount() == 3; }, 4);
        ASSERT_GE(back, 0) << "replacement " << replacement;
        EXPECT_NEAR(back - diedAt, 1 + 2, k_Slack) << "removal delay, then spawn delay";
    }
    EXPECT_EQ(page.spawner->totalSpawnedEnemyCount(), 5);
    page.Kill(*page.Loner());
    // Six seconds is twice the usual wait for a replacement, so -1 here means that none is coming.
    EXPECT_LT(page.RunUntil([&] { return page.ActiveCount() == 3; }, 6), 0) << "no sixth enemy";
    EXPECT_EQ(page.ActiveCount(), 2);
    EXPECT_FALSE(page.spawner->spawnTimerRunning());
}

TEST(EnemySpawner, TwoDeathsCloseTogetherShareOneTimerThatSpawnsTheirReplacementsASpawnDelayApart) {
    // A total of 10 leaves room for both replacements, so only the delays decide when they appear.
    SpawnerPage page(3, 10);
    page.Frames(3);
    ASSERT_EQ(page.ActiveCount(), 3);
    Enemy* first = page.Loner();
    Enemy* second = nullptr;
    page.Kill(*first);
    const float diedAt = page.RunUntil([&] { return page.ActiveCount() == 2; }, 1);
    page.Seconds(0.2f);
    second = page.Loner();
    page.Kill(*second);
    // Waiting for the second death matters: while that biter still counts as alive the count is 2,
    // and the next wait would end at once.
    page.RunUntil([&] { return page.ActiveCount() == 1; }, 1);
    const float one = page.RunUntil([&] { return page.ActiveCount() == 2; }, 5);
    const float two = page.RunUntil([&] { return page.ActiveCount() == 3; }, 5);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    // With the first death at 0 and the second about 0.2 seconds later, the replacements are due
    // at 3 and 5, not at 3 and 3.2.
    EXPECT_NEAR(one - diedAt, 3, k_Slack);
    EXPECT_NEAR(two - one, 2, k_Slack) << "the second waits a full spawn delay after the first";
    // Both came free a fifth of a second apart; the first replacement is the first free entry in
    // the pool's order, whichever died first.
    EXPECT_FALSE(page.spawner->pool()[0]->inPool);
}

TEST(EnemySpawner, APoolSmallerThanTheWaveGrowsOnDemandAndKeepsItsEntries) {
    // One pooled entry for a wave of three, so two more have to be added during the first spawn.
    SpawnerPage page(3, 6, 1);
    page.Frames(3);
    ASSERT_EQ(page.spawner->pool().size(), 3u);
    EXPECT_EQ(page.ActiveCount(), 3);
    // The address is kept to show later that the entry still holds the same object and not a new
    // one.
    const GameObject* firstObject = page.spawner->pool()[0]->instance.get();
    page.Kill(*page.spawner->pool()[0]);  // the pool's first entry, wherever it stands
    page.RunUntil([&] { return page.ActiveCount() == 3; }, 5);
    EXPECT_EQ(page.spawner->pool().size(), 3u) << "the returned entry is used again";
    EXPECT_EQ(page.spawner->pool()[0]->instance.get(), firstObject);
    EXPECT_EQ(page.spawner->pool()[0]->damageable->CurrentHealth(),
              page.spawner->pool()[0]->damageable->startingHealth);
}

struct ReloadCase {
    const char* name;
    const char* tagAfterReload;
    int totalAfterReload;  // the persisted count the new spawner starts from
    int activeAfterReload;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class EnemySpawnerReload : public ::testing::TestWithParam<ReloadCase> {};

// A reload as the scene controller makes it: every persister saved, the registry cleared, the
// page's objects made anew and the records handed back in the frame they start.
TEST_P(EnemySpawnerReload, ASpawnerMadeAnewAfterAReloadCarriesOnFromThePersistedTotal) {
    const ReloadCase& c = GetParam();
    SpawnerPage page(2, 3, 2, "Zone1");
    page.Frames(3);
    ASSERT_EQ(page.ActiveCount(), 2);
    PersistentDataManager::SaveAllData();
    PersistentDataManager::ClearPersisters();
    Object::Destroy(page.spawner->gameObject());
    // From the destruction until Add returns, `page.spawner` must not be read.
    page.Frames(1);
    page.spawner = page.Add(2, 3, 2, c.tagAfterReload);
    // The tag has to be set before this call, as it ties the new spawner to the saved record, and
    // no frame may run in between, or the spawner would start without its count.
    PersistentDataManager::LoadAllData();
    page.Frames(3);
    EXPECT_EQ(page.spawner->totalSpawnedEnemyCount(), c.totalAfterReload);
    EXPECT_EQ(page.ActiveCount(), c.activeAfterReload);
}

// Two of three biters were out before the reload. With the same tag the count resumes at 2 and a
// whole wave of 2 is added, giving 4, though just 3 - 2 = 1 biter appears. With another tag the
// count starts at 0 and a full wave of 2 comes out.
INSTANTIATE_TEST_SUITE_P(Enemies, EnemySpawnerReload,
                         ::testing::Values(ReloadCase{"TheSameSpawnerHasOneLeftToSpawn", "Zone1", 2 + 2, 1},
                                           ReloadCase{"AnotherSpawnerStartsAfresh", "Zone2", 2, 2}),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

TEST(EnemySpawner, ASpawnerPersistedWithItsFullTotalSpawnsNothing) {
    SpawnerPage page(2, 2, 2, "Zone1");
    page.Frames(3);
    ASSERT_EQ(page.ActiveCount(), 2);
    PersistentDataManager::SaveAllData();
    PersistentDataManager::ClearPersisters();
    Object::Destroy(page.spawner->gameObject());
    page.Frames(1);
    page.spawner = page.Add(2, 2, 2, "Zone1");
    PersistentDataManager::LoadAllData();
    // Five seconds outlasts the spawn delay of 2, so a late spawn would show up as well.
    page.Seconds(5);
    EXPECT_EQ(page.ActiveCount(), 0);
    EXPECT_FALSE(page.spawner->spawnTimerRunning());
}

}  // namespace
}  // namespace folio
