/*
 * Drives an ObjectPool whose entries write down each hook called on them, and checks which entry
 * is handed out and in what state. MakePool sets the template and the count, but the entries are
 * made only in the next frame, so each test runs one before it looks or pops. From then on Pop and
 * ReturnToPool switch entries between used and free, Pop adding one when none is free, and an
 * entry's index in pool() serves as its identity. Cases of one test share an engine, so each
 * destroys its pool and runs a last frame.
 */
#include "foundation/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;

// Pool and entry name each other as template arguments, so the pool is declared here and defined
// after the entry.
class RecordingPool;

// Records the calls it gets so the order of set-up, wake-up and sleep can be checked.
class RecordingEntry : public PoolObject<RecordingPool, RecordingEntry, int> {
public:
    void SetReferences() override { calls.push_back("SetReferences"); }
    void WakeUp(const int& info) override {
        calls.push_back("WakeUp " + std::to_string(info));
        // The entry switches its own instance on here and off in Sleep; the activeSelf checks
        // below rely on it.
        instance->SetActive(true);
    }
    void Sleep() override {
        calls.push_back("Sleep");
        instance->SetActive(false);
    }
    std::vector<std::string> calls;
};

class RecordingPool : public ObjectPool<RecordingPool, RecordingEntry, int> {};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    RecordingPool* MakePool(int initialCount) {
        GameObject* go = GameObject::Create("Pool");
        go->transform()->SetPosition({4, 5, 0});
        auto* pool = go->AddComponent<RecordingPool>();
        pool->SetPoolTemplate(Template::FromText("Blob", R"({"name": "Blob"})", "test"));
        pool->SetInitialPoolCount(initialCount);
        return pool;
    }
    // Compares addresses, since entries carry no number of their own; -1 marks an entry outside
    // this pool and matches no expected index.
    static int IndexOf(const RecordingPool& pool, const RecordingEntry& entry) {
        for (size_t i = 0; i < pool.pool().size(); ++i)
            if (pool.pool()[i].get() == &entry) return static_cast<int>(i);
        return -1;
    }

    Engine engine_;
};

TEST_F(ObjectPoolTest, FirstFrameMakesTheInitialEntriesAsleepUnderThePool) {
    RecordingPool* pool = MakePool(3);
    EXPECT_TRUE(pool->pool().empty());
    engine_.RunFrame(k_Frame);

    ASSERT_EQ(pool->pool().size(), 3u);
    for (const auto& entry : pool->pool()) {
        EXPECT_TRUE(entry->inPool);
        EXPECT_EQ(entry->objectPool.get(), pool);
        ASSERT_TRUE(entry->instance);
        EXPECT_EQ(entry->instance->name(), "Blob");
        EXPECT_EQ(entry->instance->transform()->parent(), pool->transform());
        EXPECT_FALSE(entry->instance->activeSelf());
        // References are set before the entry is put to sleep, and nothing wakes it until it is
        // popped.
        EXPECT_EQ(entry->calls, (std::vector<std::string>{"SetReferences", "Sleep"}));
    }
}

TEST_F(ObjectPoolTest, PopTakesTheFirstFreeEntryInListOrderAndGrowsWhenNoneIsFree) {
    struct Step {
        char op;    // 'p' pops, 'r' returns the entry at `index`
        int index;  // for 'p': the index the popped entry must have
    };
    struct Case {
        const char* what;
        int initialCount;
        std::vector<Step> steps;
        size_t finalSize;
    };
    const Case cases[] = {
        {"three from two", 2, {{'p', 0}, {'p', 1}, {'p', 2}}, 3},
        {"returned entry comes back", 2, {{'p', 0}, {'p', 1}, {'r', 0}, {'p', 0}}, 2},
        {"list order, not return order", 3, {{'p', 0}, {'p', 1}, {'p', 2}, {'r', 1}, {'r', 0}, {'p', 0}, {'p', 1}}, 3},
        {"empty pool grows", 0, {{'p', 0}, {'r', 0}, {'p', 0}, {'p', 1}}, 2},
        {"grown entries stay", 1, {{'p', 0}, {'p', 1}, {'p', 2}, {'r', 2}, {'r', 1}, {'r', 0}}, 3},
    };
    for (const Case& c : cases) {
        RecordingPool* pool = MakePool(c.initialCount);
        engine_.RunFrame(k_Frame);
        // Each pop passes a new number, 101 first, so the last WakeUp line can come only from the
        // pop just made.
        int info = 100;
        for (const Step& step : c.steps) {
            if (step.op == 'r') {
                RecordingEntry& entry = *pool->pool()[static_cast<size_t>(step.index)];
                entry.ReturnToPool();
                EXPECT_TRUE(entry.inPool) << c.what;
                EXPECT_FALSE(entry.instance->activeSelf()) << c.what;
                EXPECT_EQ(entry.calls.back(), "Sleep") << c.what;
                continue;
            }
            RecordingEntry& entry = pool->Pop(++info);
            // In the list order case entry 1 returns before entry 0, yet the next pop gives 0: the
            // lowest free index wins, not the earliest or latest return.
            EXPECT_EQ(IndexOf(*pool, entry), step.index) << c.what;
            EXPECT_FALSE(entry.inPool) << c.what;
            EXPECT_TRUE(entry.instance->activeSelf()) << c.what;
            EXPECT_EQ(entry.calls.back(), "WakeUp " + std::to_string(info)) << c.what;
        }
        EXPECT_EQ(pool->pool().size(), c.finalSize) << c.what;
        Object::Destroy(pool->gameObject());
        engine_.RunFrame(k_Frame);
    }
}

TEST_F(ObjectPoolTest, EntriesOutlivingTheirPoolDoNothing) {
    RecordingPool* pool = MakePool(1);
    engine_.RunFrame(k_Frame);
    // A weak pointer watches the popped entry without keeping it alive. The pool owns its entries
    // even while they are in use, so destroying it expires the pointer.
    std::weak_ptr<RecordingEntry> kept = pool->Pop(1).weak_from_this();
    Object::Destroy(pool->gameObject());
    engine_.RunFrame(k_Frame);
    EXPECT_TRUE(kept.expired());
}

}  // namespace
}  // namespace folio
