/*
 * Tests loading, replacing, adding and unloading scenes, and the searches that run across them.
 * The fixture writes two small scene documents to a temporary asset folder and owns the engine
 * that loads them. Outside a frame a synchronous load takes effect at once; asked for during
 * Update, it waits until the frame ends, and asynchronous work moves on as the tests run frames. A
 * static counter of Awake calls and a component with callbacks show when objects come alive or go
 * away.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "fixtures/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace folio {
namespace {

// Static because the probes are created from scene documents, where a test cannot hand them a
// counter of its own. The fixture sets it to zero for each test.
int s_sceneAwakes = 0;

class SceneProbe final : public Component {
    FOLIO_TYPE(SceneProbe)
public:
    void Awake() override { ++s_sceneAwakes; }
};

// No fields or operations are needed; the registration lets a scene document name the component as
// "SceneProbe".
FOLIO_REGISTER(SceneProbe) {}

// Lets a test act from inside a frame.
class SceneHook final : public Component {
public:
    std::function<void()> onUpdate, onLateUpdate, onDestroy;
    void Update() override { Run(onUpdate); }
    void LateUpdate() override { Run(onLateUpdate); }
    void OnDestroy() override { Run(onDestroy); }

private:
    // Calling an empty std::function throws, and tests set only the callbacks they need.
    static void Run(const std::function<void()>& f) {
        if (f) f();
    }
};

// The name goes into the JSON text as it is, so it must hold no quotes or backslashes.
std::string OneRootScene(const std::string& root) {
    return R"({"objects": [{"name": ")" + root + R"(", "components": [{"type": "SceneProbe"}]}]})";
}

// The asset folder is declared before the engine, so it exists first and is removed last. The
// documents are written after the engine is built, but before a test body can load them.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        s_sceneAwakes = 0;
        m_assets.Write("scenes/SceneMenu.json", OneRootScene("MenuRoot"));
        m_assets.Write("scenes/SceneExtra.json", OneRootScene("ExtraRoot"));
    }
    SceneManager& Scenes() { return m_engine.scenes(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_engine.RunFrame(0.02f);
    }

    coretest::TempAssetRoot m_assets;
    Engine m_engine;
};

TEST_F(SceneManagerTest, SingleLoadReplacesTheScenesButKeepsDontDestroyOnLoadObjects) {
    coretest::LogRecorder log;
    GameObject* keeper = GameObject::Create("Keeper");
    // DontDestroyOnLoad is given a child on purpose: the call keeps its root, Keeper, with the
    // child under it, and logs one warning.
    DontDestroyOnLoad(GameObject::Create("KeeperChild", keeper->transform()));
    const Ref<GameObject> temp = GameObject::Create("Temp");
    const Ref<GameObject> other = GameObject::Create("Other");
    // Destroys a second object of the same scene while that scene is being torn down, so the
    // unload has to cope with its objects changing under it.
    temp->AddComponent<SceneHook>()->onDestroy = [&] { Object::Destroy(other.get()); };
    std::vector<std::string> loaded;
    Scenes().sceneLoaded.AddListener([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });

    ASSERT_TRUE(Scenes().LoadScene("SceneMenu"));
    EXPECT_FALSE(temp);
    EXPECT_FALSE(other);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild")->scene(), &Scenes().persistentScene());
    EXPECT_EQ(log.warnings().size(), 1u);  // only a root can be kept: its root was
    EXPECT_EQ(Scenes().activeScene().name(), "SceneMenu");
    // The persistent scene holds Keeper but is not counted.
    EXPECT_EQ(Scenes().sceneCount(), 1);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(loaded, std::vector<std::string>{"SceneMenu"});
}

// An additive load leaves the active scene as it was. The unload is only a request at first:
// ExtraRoot can still be found until a frame has run.
TEST_F(SceneManagerTest, AdditiveLoadKeepsTheOthersAndUnloadRemovesOneAtTheEndOfTheFrame) {
    ASSERT_TRUE(Scenes().LoadScene("SceneMenu"));
    ASSERT_TRUE(Scenes().LoadScene("SceneExtra", LoadSceneMode::Additive));
    EXPECT_EQ(Scenes().sceneCount(), 2);
    EXPECT_EQ(Scenes().activeScene().name(), "SceneMenu");
    EXPECT_EQ(FindObjectsOfType<SceneProbe>().size(), 2u);

    const auto op = Scenes().UnloadSceneAsync("SceneExtra");
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("ExtraRoot"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Scenes().sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("ExtraRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

// With 200 objects one frame leaves the load unfinished, with progress between 0 and 0.9, and ten
// more bring it to 0.9. There it waits for permission: nothing has had its Awake, Find does not
// see the objects and the old scene stays active. Once allowed, a single frame activates it and
// runs 200 Awakes.
TEST_F(SceneManagerTest, AsyncLoadBuildsOverFramesAndActivatesWhenAllowed) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 200; ++i)
        objects.push_back({{"name", "Crate" + std::to_string(i)}, {"components", {{{"type", "SceneProbe"}}}}});
    m_assets.Write("scenes/SceneBig.json", nlohmann::json{{"objects", objects}}.dump());

    const std::string before = Scenes().activeScene().name();
    const auto op = Scenes().LoadSceneAsync("SceneBig");
    // Must be cleared before the first frame runs, or the load could activate by itself.
    op->allowSceneActivation = false;
    Frames(1);
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_LT(op->progress(), 0.9f);
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(s_sceneAwakes, 0);
    EXPECT_EQ(GameObject::Find("Crate0"), nullptr);
    EXPECT_EQ(Scenes().activeScene().name(), before);

    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(s_sceneAwakes, 200);
    EXPECT_EQ(Scenes().activeScene().name(), "SceneBig");
}

class SceneWaiter final : public Component {
public:
    // The scene name is taken by value so that the coroutine's frame holds its own copy across the
    // wait. The operation is a local for the same reason: it lives on while the routine is
    // suspended.
    Routine LoadAndWait(std::string scene) {
        const auto op = Engine::Instance().scenes().LoadSceneAsync(scene);
        co_await *op;
        resumedInFrame = Time::frameCount();
        sawRoot = GameObject::Find("MenuRoot") != nullptr;
    }
    // Zero means the routine has not resumed yet, as frames are numbered from 1.
    long long resumedInFrame = 0;
    bool sawRoot = false;
};

TEST_F(SceneManagerTest, AsyncLoadCanBeAwaitedInARoutine) {
    GameObject* waiter = GameObject::Create("Waiter");
    // The load replaces the current scene. Without this the waiter would be destroyed with it, and
    // its routine would never resume.
    DontDestroyOnLoad(waiter);
    auto* w = waiter->AddComponent<SceneWaiter>();
    w->StartCoroutine(w->LoadAndWait("SceneMenu"));
    Frames(3);
    EXPECT_GT(w->resumedInFrame, 0);
    EXPECT_TRUE(w->sawRoot);
}

TEST_F(SceneManagerTest, SyncLoadAskedForInUpdateHappensAtTheEndOfTheFrame) {
    auto* hook = GameObject::Create("Old")->AddComponent<SceneHook>();
    const Ref<SceneHook> hookRef = hook;
    // Starts as true, so the check below also fails if LateUpdate never ran.
    bool lateSawMenu = true;
    hook->onUpdate = [&] {
        // The call reports success at once, though the new scene's root is not there yet. Old
        // still gets its LateUpdate and is gone after the frame.
        EXPECT_TRUE(Engine::Instance().scenes().LoadScene("SceneMenu"));
        EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    };
    hook->onLateUpdate = [&] { lateSawMenu = GameObject::Find("MenuRoot") != nullptr; };

    Frames(1);
    EXPECT_FALSE(lateSawMenu);
    EXPECT_FALSE(hookRef);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(Scenes().activeScene().name(), "SceneMenu");
}

// Both operations finish without failing, yet only the scene asked for last remains.
TEST_F(SceneManagerTest, SecondAsyncLoadWinsOverTheFirst) {
    const auto first = Scenes().LoadSceneAsync("SceneMenu");
    const auto second = Scenes().LoadSceneAsync("SceneExtra");
    Frames(3);
    EXPECT_TRUE(first->isDone() && !first->failed());
    EXPECT_TRUE(second->isDone() && !second->failed());
    EXPECT_EQ(Scenes().activeScene().name(), "SceneExtra");
    EXPECT_EQ(Scenes().sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("ExtraRoot"), nullptr);
}

TEST_F(SceneManagerTest, FindsLookThroughEveryLoadedSceneAndSkipInactiveOrDestroyed) {
    auto crate = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("Crate");
        go->AddComponent<SceneProbe>();
        return go;
    };
    GameObject* a = crate("A");
    GameObject* b = crate("B");
    GameObject* kept = crate("Kept");
    b->SetActive(false);
    DontDestroyOnLoad(kept);
    auto probe = [](GameObject* go) { return go->GetComponent<SceneProbe>(); };

    EXPECT_EQ(FindObjectOfType<SceneProbe>(), probe(a));
    // Kept now lives in the persistent scene and is still found, after the objects of the active
    // scene. B is inactive and appears only when inactive objects are asked for.
    EXPECT_EQ(FindObjectsOfType<SceneProbe>(), (std::vector<SceneProbe*>{probe(a), probe(kept)}));
    EXPECT_EQ(FindObjectsOfType<SceneProbe>(true).size(), 3u);
    EXPECT_EQ(GameObject::FindWithTag("Crate"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate"), (std::vector<GameObject*>{a, kept}));
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::Find("Kept"), kept);

    // Searches skip an object from the moment Destroy is called on it. The callback keeps using
    // its captures after that call, so the component holding them must outlive the callback.
    a->AddComponent<SceneHook>()->onUpdate = [&] {
        Object::Destroy(a);
        EXPECT_EQ(FindObjectOfType<SceneProbe>(), probe(kept));
        EXPECT_EQ(GameObject::FindWithTag("Crate"), kept);
    };
    Frames(1);
}

}  // namespace
}  // namespace folio
