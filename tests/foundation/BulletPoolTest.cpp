/*
 * Checks that bullet pools are shared per template and that their bullets can be taken out and put
 * back. `GetObjectPool` finds the pool registered for a template or makes one, and a pool placed
 * in a scene registers itself when it wakes. The pools fill and destroyed objects go away as
 * frames run, so the tests run a frame between such a step and the checks that rely on it. `Pop`
 * hands out an entry, and the bullet's link to that entry lets it return itself.
 */
#include "foundation/BulletPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "foundation/Bullet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;

// The template is inactive, so its instances stay asleep until the pool wakes them. Its name is
// what a pool made on demand is called after, with "_Pool" added.
TemplateHandle DartTemplate(const char* name = "Dart") {
    const std::string text =
        std::string(R"({"name": ")") + name + R"(", "active": false, "components": [{"type": "Bullet"}]})";
    return Template::FromText(name, text, "test");
}

class BulletPoolTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
    Engine engine_;
};

TEST_F(BulletPoolTest, OnePoolPerTemplateNamedAfterIt) {
    const TemplateHandle dart = DartTemplate();
    const TemplateHandle spit = DartTemplate("Spit");
    BulletPool* pool = BulletPool::GetObjectPool(dart, 3);
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->gameObject()->name(), "Dart_Pool");
    // A later request for the same template gets the existing pool, and its count is ignored: the
    // size checked below is still 3, not 8.
    EXPECT_EQ(BulletPool::GetObjectPool(dart, 8), pool);
    BulletPool* other = BulletPool::GetObjectPool(spit, 1);
    ASSERT_TRUE(other);
    EXPECT_NE(other, pool);
    EXPECT_EQ(other->gameObject()->name(), "Spit_Pool");

    engine_.RunFrame(k_Frame);
    EXPECT_EQ(pool->pool().size(), 3u);
    EXPECT_EQ(other->pool().size(), 1u);
}

TEST_F(BulletPoolTest, ProjectileWakesAtItsPositionAndReturnsThroughItsBehaviour) {
    // The camera is made and tagged before the pool so that the bullets can find it when they are
    // set up.
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    BulletPool* pool = BulletPool::GetObjectPool(DartTemplate(), 2);
    // The pool is moved off the origin to show that `Pop` takes a world position: the bullet ends
    // up at (2, 3, 0), with nothing added from the pool's own place.
    pool->transform()->SetPosition({10, -3, 5});
    engine_.RunFrame(k_Frame);

    BulletObject& entry = pool->Pop(Vector2(2, 3));
    ASSERT_TRUE(entry.instance && entry.transform && entry.bullet);
    EXPECT_TRUE(entry.instance->activeSelf());
    const Vector3 at = entry.transform->position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_EQ(entry.bullet->bulletPoolObject().lock().get(), &entry);
    EXPECT_EQ(entry.bullet->mainCamera(), camera);

    entry.bullet->ReturnToPool();
    EXPECT_TRUE(entry.inPool);
    EXPECT_FALSE(entry.instance->activeSelf());
    // The addresses are compared, so the returned entry itself has to be handed out again although
    // a second one is free.
    EXPECT_EQ(&pool->Pop(Vector2(0, 0)), &entry);
}

TEST_F(BulletPoolTest, ScenePoolsJoinTheRegistryAndLeaveItWhenDestroyed) {
    const TemplateHandle dart = DartTemplate();
    auto placePool = [&](const char* name) {
        // The object starts inactive so that the pool has its template before it wakes; activating
        // it is what registers the pool under that template.
        GameObject* go = engine_.scenes().activeScene().CreateInactiveObject(name);
        auto* pool = go->AddComponent<BulletPool>();
        pool->SetPoolTemplate(dart);
        go->SetActive(true);
        return pool;
    };
    BulletPool* first = placePool("Placed");
    BulletPool* second = placePool("Placed too");
    EXPECT_EQ(BulletPool::GetObjectPool(dart, 4), first);

    // The second pool never took the template over, so its end leaves the first registered.
    Object::Destroy(second->gameObject());
    engine_.RunFrame(k_Frame);
    EXPECT_EQ(BulletPool::GetObjectPool(dart, 4), first);

    Object::Destroy(first->gameObject());
    engine_.RunFrame(k_Frame);
    BulletPool* fresh = BulletPool::GetObjectPool(dart, 4);
    ASSERT_TRUE(fresh);
    // The name tells the new pool from the placed ones. Comparing with `first` would prove
    // nothing, as that object is gone and its address may be reused.
    EXPECT_EQ(fresh->gameObject()->name(), "Dart_Pool");
}

TEST_F(BulletPoolTest, NoTemplateGivesNoPool) {
    std::vector<std::string> errors;
    const int id = Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    EXPECT_EQ(BulletPool::GetObjectPool(nullptr, 3), nullptr);
    // The subscriber refers to the local `errors`, so it has to be removed before the test
    // returns.
    Log::Unsubscribe(id);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace folio
