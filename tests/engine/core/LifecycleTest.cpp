/*
 * Probes write each callback they get into a shared log, and the tests compare that log with the
 * exact sequence expected after activating, disabling, reparenting or destroying objects. Objects
 * start inactive, so nothing is logged until a test switches them on; emptying the log between
 * steps ties each check to one step. Hooks let a test add or destroy things from within a
 * callback, also while the engine shuts down. At the end, the same question is put to engine
 * modules: one is created while the loop over modules is running.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace folio {
namespace {

using Calls = std::vector<std::string>;

// Long enough for exactly one physics step per frame.
constexpr float k_Frame = 0.02f;

// Writes every lifecycle call it gets as "Label.Call"; the hooks let a test act from inside one.
class LifeProbe final : public Component {
public:
    using Hook = std::function<void(LifeProbe&)>;
    // Keeps a reference to the log, which must therefore outlive the probe, including its
    // OnDestroy.
    LifeProbe(Calls& log, std::string label) : m_log(log), m_label(std::move(label)) {}

    Hook onAwake, onUpdate, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // The entry is written before the hook runs, so whatever the hook sets off appears after it in
    // the log.
    void Note(const char* call, const Hook& hook = nullptr) {
        m_log.push_back(m_label + "." + call);
        if (hook) hook(*this);
    }
    Calls& m_log;
    std::string m_label;
};

// Waits first and counts afterwards, so the number is that of frames it was resumed in. The
// counter is held by reference and must outlive the routine.
Routine CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame{};
        ++frames;
    }
}

// The dot belongs to the prefix, so that "A" does not also match "Added.Update". The order of the
// calls is kept.
Calls Only(const Calls& calls, const std::string& label) {
    Calls out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& c) { return c.starts_with(label + "."); });
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // A probe on a new object that stays inactive until the test activates it, so that hooks
    // can be set before Awake.
    LifeProbe* Probe(const std::string& name, Transform* parent = nullptr) {
        // Objects are created active, so this one is switched off before the probe is added;
        // otherwise Awake would run before a test could set its hooks.
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(false);
        return go->AddComponent<LifeProbe>(m_log, name);
    }
    // Hands over the log and leaves it empty, so each check sees just the calls since the one
    // before.
    Calls Take() { return std::exchange(m_log, {}); }

    Calls m_log;  // declared first: the engine's teardown still writes to it
    Engine m_engine;
};

TEST_F(Lifecycle, FirstFramesRunTheCallbacksInOrderAndAwakeAndStartOnce) {
    LifeProbe* probe = Probe("A");
    EXPECT_TRUE(Take().empty());

    probe->gameObject()->SetActive(true);
    // Activation runs these two at once, without a frame.
    EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"}));
    m_engine.RunFrame(k_Frame);
    // Start waits for the first frame and comes before the physics step.
    EXPECT_EQ(Take(), (Calls{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    probe->gameObject()->SetActive(false);
    probe->gameObject()->SetActive(true);
    m_engine.RunFrame(k_Frame);
    // Going off and on again repeats OnDisable and OnEnable, but neither Awake nor Start.
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesAndIsNotStartedAgain) {
    LifeProbe* probe = Probe("A");
    probe->gameObject()->SetActive(true);
    m_engine.RunFrame(k_Frame);
    Take();

    probe->SetEnabled(false);
    m_engine.RunFrame(k_Frame);
    // OnDisable comes from SetEnabled itself; the frame after it adds nothing.
    EXPECT_EQ(Take(), Calls{"A.OnDisable"});
    probe->SetEnabled(true);
    m_engine.RunFrame(k_Frame);
    EXPECT_EQ(Take(), (Calls{"A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    LifeProbe* probe = Probe("A");
    probe->SetEnabled(false);
    probe->gameObject()->SetActive(true);
    m_engine.RunFrame(k_Frame);
    // Awake follows the object's activation even when the component is disabled, whereas OnEnable
    // and Start wait for the component.
    EXPECT_EQ(Take(), Calls{"A.Awake"});

    probe->SetEnabled(true);
    m_engine.RunFrame(k_Frame);
    EXPECT_EQ(Take(), (Calls{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesActiveDescendantsAndStopsTheirRoutines) {
    LifeProbe* root = Probe("Root");
    LifeProbe* child = Probe("Child", root->transform());
    LifeProbe* idle = Probe("Idle", root->transform());
    LifeProbe* grandchild = Probe("Grand", child->transform());
    // The parents are still inactive, so these calls set the objects' own flags without waking
    // them. Idle is left out and must stay asleep throughout.
    child->gameObject()->SetActive(true);
    grandchild->gameObject()->SetActive(true);
    root->gameObject()->SetActive(true);
    // Parents come before children, and each probe is enabled right after its own Awake, before
    // the next one wakes.
    EXPECT_EQ(Take(),
              (Calls{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable", "Grand.Awake", "Grand.OnEnable"}));

    int frames = 0;
    grandchild->StartCoroutine(CountFrames(frames));
    m_engine.RunFrame(k_Frame);
    ASSERT_EQ(frames, 1);
    Take();

    root->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"Root.OnDisable", "Child.OnDisable", "Grand.OnDisable"}));
    root->gameObject()->SetActive(true);
    // Two frames, so a routine that had merely paused would have brought the counter to 3.
    m_engine.RunFrame(k_Frame);
    m_engine.RunFrame(k_Frame);
    EXPECT_EQ(frames, 1);  // stopped, not paused
    EXPECT_FALSE(idle->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Only(Take(), "Idle").empty());
}

TEST_F(Lifecycle, ChildFollowsTheActivationOfItsParent) {
    LifeProbe* parent = Probe("Parent");
    LifeProbe* child = Probe("Child", parent->transform());
    child->gameObject()->SetActive(true);
    // The child's own flag is on, but it counts as active in the hierarchy only when its parent is
    // too.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());

    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"Parent.Awake", "Parent.OnEnable", "Child.Awake", "Child.OnEnable"}));

    GameObject* sleeper = GameObject::Create("Sleeper");
    sleeper->SetActive(false);
    // Moving an active object under an inactive one disables it at once, just as deactivating its
    // parent would.
    child->transform()->SetParent(sleeper->transform());
    EXPECT_EQ(Take(), Calls{"Child.OnDisable"});
}

TEST_F(Lifecycle, ComponentAddedInAnotherOnesAwakeGetsItsOwnLifecycle) {
    LifeProbe* first = Probe("First");
    first->onAwake = [this](LifeProbe& self) { self.gameObject()->AddComponent<LifeProbe>(m_log, "Added"); };
    first->gameObject()->SetActive(true);
    m_engine.RunFrame(k_Frame);

    const Calls calls = Take();
    const Calls expected = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"};
    // Each probe is checked on its own; how the calls of the two interleave is left open.
    for (const std::string label : {"First", "Added"}) {
        Calls want;
        for (const auto& call : expected) want.push_back(label + "." + call);
        EXPECT_EQ(Only(calls, label), want);
    }
}

TEST_F(Lifecycle, DestroyInsideAnotherUpdateIsDeferredToTheEndOfTheFrame) {
    LifeProbe* killer = Probe("Killer");
    LifeProbe* victim = Probe("Victim");
    killer->gameObject()->SetActive(true);
    victim->gameObject()->SetActive(true);
    m_engine.RunFrame(k_Frame);
    Take();

    // References rather than pointers, because the victim is gone by the second frame while the
    // killer's hook still runs then.
    const Ref<LifeProbe> victimRef = victim;
    const Ref<GameObject> victimObject = victim->gameObject();
    killer->onUpdate = [&](LifeProbe&) {
        LifeProbe* v = victimRef.get();
        // Reached in the second frame, when the reference reads null.
        if (!v) return;
        Object::Destroy(v->gameObject());
        EXPECT_TRUE(v->gameObject()->IsDestroyRequested());
        // Once marked for destruction the object can no longer be found by name, although it
        // exists until the frame ends.
        EXPECT_EQ(GameObject::Find("Victim"), nullptr);
        EXPECT_EQ(v->transform()->position(), Vector3::zero());  // still usable
    };
    m_engine.RunFrame(k_Frame);
    // The victim still gets its Update and LateUpdate in the frame that condemned it; OnDisable
    // and OnDestroy follow after those.
    EXPECT_EQ(Only(Take(), "Victim"), (Calls{"Victim.FixedUpdate", "Victim.Update", "Victim.LateUpdate",
                                             "Victim.OnDisable", "Victim.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(victimObject);
    m_engine.RunFrame(k_Frame);
    EXPECT_EQ(Take(), (Calls{"Killer.FixedUpdate", "Killer.Update", "Killer.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedComponentGoesAloneAndItsObjectStays) {
    LifeProbe* probe = Probe("A");
    probe->gameObject()->SetActive(true);
    GameObject* go = probe->gameObject();
    Take();

    // Called outside a frame, so it takes effect before the next line rather than at the end of a
    // frame.
    Object::Destroy(probe);
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<LifeProbe>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(Lifecycle, DestroyWithADelayWaitsThatMuchGameTime) {
    LifeProbe* probe = Probe("A");
    probe->gameObject()->SetActive(true);
    const Ref<GameObject> go = probe->gameObject();

    Object::Destroy(go.get(), 0.1f);
    m_engine.RunFrame(0.04f);
    // 0.08 seconds have passed so far, less than the 0.1 asked for; the third frame below brings
    // it to 0.12.
    m_engine.RunFrame(0.04f);
    EXPECT_TRUE(go);
    // While the delay runs, the object is not yet marked as about to be destroyed.
    EXPECT_FALSE(go->IsDestroyRequested());
    m_engine.RunFrame(0.04f);
    EXPECT_FALSE(go);
}

TEST_F(Lifecycle, RefReadsNullOnceItsTargetIsGoneAndUpcasts) {
    LifeProbe* probe = Probe("A");
    const Ref<LifeProbe> exact = probe;
    const Ref<Component> asComponent = exact;
    const Ref<Object> asObject = asComponent;
    const Ref<GameObject> owner = probe->gameObject();
    EXPECT_EQ(asComponent.get(), probe);
    EXPECT_EQ(asObject.get(), probe);
    EXPECT_TRUE(asComponent == exact);

    Object::Destroy(probe->gameObject());
    EXPECT_EQ(exact.get(), nullptr);
    EXPECT_FALSE(asComponent);
    EXPECT_FALSE(asObject);
    EXPECT_FALSE(owner);
    // A reference whose target is gone equals one that never had a target.
    EXPECT_TRUE(exact == Ref<LifeProbe>());
}

TEST(LifecycleTeardown, OnDestroyMayDestroyOtherObjectsAndComponentsWhileTheEngineShutsDown) {
    Calls log;
    {
        // In an inner scope, so that the engine is torn down while the log still exists and can be
        // read afterwards.
        Engine engine;
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        auto* a1 = a->AddComponent<LifeProbe>(log, "A1");
        const Ref<LifeProbe> a2 = a->AddComponent<LifeProbe>(log, "A2");
        b->AddComponent<LifeProbe>(log, "B");
        // Holds references, since either target may already be gone when the teardown reaches this
        // hook. One is a sibling component on the same object, the other a separate object.
        a1->onDestroy = [a2, b = Ref<GameObject>(b)](LifeProbe&) {
            Object::Destroy(a2.get());
            Object::Destroy(b.get());
        };
    }
    // Each must be told exactly once, whether the hook or the teardown gets to it first. The order
    // among them is not checked.
    for (const std::string call : {"A1.OnDestroy", "A2.OnDestroy", "B.OnDestroy"})
        EXPECT_EQ(std::count(log.begin(), log.end(), call), 1) << call;
}

}  // namespace
}  // namespace folio

namespace folio {
namespace {

// A module that, the first time one of its hooks runs, asks the engine for another module,
// as the first sound of a run does from inside the animation hook.
struct LateModule final : EngineModule {
    // Counts the hook calls this module gets, to show that it really joined the loop.
    int steps = 0;
    void OnFixedAnimate(float) override { ++steps; }
};
struct SpawningModule final : EngineModule {
    Engine* engine = nullptr;
    void OnFixedAnimate(float) override {
        // The hook runs in the middle of the engine's loop over its modules, so growing the list
        // here would break a loop that held on to its old storage.
        for (int i = 0; i < 8; ++i) engine->AddModule<EngineModule>();  // forces the list to grow
        engine->RequireModule<LateModule>();
    }
};

TEST(EngineModules, AModuleCreatedInsideAHookJoinsWithoutBreakingTheLoop) {
    Engine engine;
    // Set before the first frame, as the hook uses the pointer without checking it.
    engine.AddModule<SpawningModule>().engine = &engine;
    engine.RunFrame(k_Frame);
    // The module may come too late for the loop of the frame that creates it, so a second frame
    // gives it a sure turn.
    engine.RunFrame(k_Frame);
    ASSERT_NE(engine.GetModule<LateModule>(), nullptr);
    // At least 1, not an exact number, because joining already in the first frame is allowed as
    // well.
    EXPECT_GE(engine.GetModule<LateModule>()->steps, 1);
}

}  // namespace
}  // namespace folio
