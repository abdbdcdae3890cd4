/*
 * Drives the frame and decides when components start, update and go away. A component queued by
 * QueueStart gets its Start in RunStarts and then enters an update list, which ForEachListed walks
 * for the three update hooks. Unlisting leaves a gap that is closed at the end of the frame, so
 * running passes keep their positions. Destruction goes through ScheduleDestroy and FlushDestroys
 * to DestroyImmediate, and m_inFrame and m_dispatchDepth decide whether it must wait.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/GuiRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TimedCalls.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace folio {

namespace {
Engine* s_instance = nullptr;
}

Engine::Engine()
    : m_input(std::make_unique<Input>()),
      m_routines(std::make_unique<RoutineScheduler>()),
      m_timedCalls(std::make_unique<TimedCalls>()),
      m_gui(std::make_unique<GuiRegistry>()) {
    if (s_instance) Debug::LogError("A second engine was created; the first one is no longer reachable");
    // Set before the scene manager is made, so code run by its constructor can already call
    // Instance().
    s_instance = this;
    m_scenes = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Objects go first, while the modules their components talk to still exist; held weakly,
    // as an OnDestroy may take other roots with it.
    std::vector<Ref<GameObject>> roots;
    // Collected first, because destroying a root changes the scene's list of roots.
    m_scenes->ForEachScene([&](Scene& s) {
        for (GameObject* root : s.GetRootGameObjects()) roots.emplace_back(root);
    });
    for (const Ref<GameObject>& root : roots)
        if (GameObject* go = root.get()) DestroyImmediate(go);
    m_scenes.reset();
    // Last made, first gone; a module looking for another while it goes finds only those left.
    m_moduleCache.clear();
    while (!m_modules.empty()) {
        std::unique_ptr<EngineModule> last = std::move(m_modules.back());
        m_modules.pop_back();
        // The destructor of the module before may have called GetModule and filled the cache
        // again, possibly with the module about to go.
        m_moduleCache.clear();
        last.reset();
    }
    if (s_instance == this) s_instance = nullptr;
}

Engine& Engine::Instance() { return *s_instance; }
bool Engine::Exists() { return s_instance != nullptr; }

// A component unlisted earlier in the same pass has left a null slot, which the test skips.
template <class Call>
void Engine::ForEachListed(Call&& call) {
    // By index and by map node: calls may enable components, which appends to a list or adds one.
    for (auto& [order, list] : m_updateLists)
        for (size_t i = 0; i < list.components.size(); ++i)
            if (Component* comp = list.components[i]) call(*comp);
}

void Engine::RunFrame(float realDt) {
    m_inFrame = true;
    Clock& c = m_clock;
    c.frameCount++;
    c.unscaledDeltaTime = realDt;
    // With maximumDeltaTime at 1/3 and timeScale 1, a frame of 0.5 s moves `time` by 0.333 and
    // `unscaledTime` by the full 0.5.
    c.deltaTime = std::min(realDt, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += realDt;

    ForEachModule([&](EngineModule& m) { m.OnPollEvents(); });
    m_input->BeginFrame();

    FixedSteps(realDt);

    RunStarts();
    ForEachListed([](Component& comp) { comp.Update(); });
    m_routines->ResumeFrame(c.time, c.unscaledTime, c.frameCount);
    m_timedCalls->RunDue(c.time);

    ForEachModule([&](EngineModule& m) { m.OnAnimate(c.deltaTime); });

    ForEachListed([](Component& comp) { comp.LateUpdate(); });
    ForEachModule([&](EngineModule& m) { m.OnCameraUpdate(c.deltaTime); });
    ForEachModule([&](EngineModule& m) { m.OnRender(); });

    m_routines->ResumeEndOfFrame();
    ForEachModule([&](EngineModule& m) { m.OnFrameEnd(); });
    m_scenes->StepAsync();
    // Comes before the compaction below, since destroying listed components leaves gaps in the
    // update lists.
    FlushDestroys();
    m_scenes->ProcessPending();
    CompactUpdateLists();
    m_scenes->ForEachScene([](Scene& s) { s.Compact(); });
    m_inFrame = false;
}

void Engine::FixedSteps(float realDt) {
    Clock& c = m_clock;
    if (c.timeScale <= 0) return;
    // The remainder carries over: 0.05 s at a step of 0.02 gives two steps and leaves 0.01. The
    // cap bounds the catching up, so a frame of 1 s adds 0.333, which is 16 steps from an empty
    // accumulator.
    c.accumulator += std::min(realDt, c.maximumDeltaTime) * c.timeScale;
    // The tolerance keeps a frame of exactly one step from losing it to rounding.
    while (c.accumulator >= c.fixedDeltaTime - 1e-6f) {
        c.accumulator -= c.fixedDeltaTime;
        c.inFixedStep = true;
        c.fixedTime += c.fixedDeltaTime;
        RunStarts();
        ForEachListed([](Component& comp) { comp.FixedUpdate(); });
        ForEachModule([&](EngineModule& m) { m.OnFixedAnimate(c.fixedDeltaTime); });
        ForEachModule([&](EngineModule& m) { m.OnPhysicsStep(c.fixedDeltaTime); });
        m_routines->ResumeFixed();
        c.inFixedStep = false;
    }
}

void Engine::RunStarts() {
    while (!m_pendingStart.empty()) {
        std::vector<Ref<Component>> batch;
        // A Start may queue further components. They land in the emptied member while the batch is
        // walked, and the outer loop starts them in the same call, before the pass that follows.
        batch.swap(m_pendingStart);
        for (const auto& ref : batch) {
            Component* comp = ref.get();
            // A component that is inactive at its turn drops out of the queue with m_started still
            // false, so it needs another QueueStart to get its Start.
            if (!comp || comp->m_started || !comp->isActiveAndEnabled() || comp->IsDestroyRequested()) continue;
            comp->m_started = true;
            comp->Start();
            // Checked again because Start may have disabled the component. Listing it only now
            // keeps Update from running before Start.
            if (comp->m_enabledCalled && comp->isActiveAndEnabled()) ListForUpdates(comp);
        }
    }
}

void Engine::ListForUpdates(Component* c) {
    if (c->m_updateSlot >= 0) return;
    const TypeInfo* type = c->typeInfo();
    // The order is stored on the component, so UnlistForUpdates looks in the same list later.
    c->m_updateOrder = type ? type->EffectiveUpdateOrder() : UpdateOrders::k_Default;
    std::vector<Component*>& list = m_updateLists[c->m_updateOrder].components;
    c->m_updateSlot = static_cast<int>(list.size());
    list.push_back(c);
}

void Engine::UnlistForUpdates(Component* c) {
    if (c->m_updateSlot < 0) return;
    UpdateList& list = m_updateLists[c->m_updateOrder];
    // Erasing would shift the slots behind it under a running pass. Unlisting B from [A, B, C]
    // gives [A, null, C]; compaction then makes it [A, C] and moves C's slot from 2 to 1.
    list.components[static_cast<size_t>(c->m_updateSlot)] = nullptr;
    list.hasGaps = true;
    c->m_updateSlot = -1;
}

void Engine::CompactUpdateLists() {
    for (auto& [order, list] : m_updateLists) {
        if (!list.hasGaps) continue;
        std::erase(list.components, nullptr);
        for (size_t i = 0; i < list.components.size(); ++i) list.components[i]->m_updateSlot = static_cast<int>(i);
        list.hasGaps = false;
    }
}

// Only components with the k_Gui hook flag are registered; the rest pass through untouched.
void Engine::Enabling(Component* c) {
    if (c->m_hooks & ComponentHooks::k_Gui) m_gui->Add(*c);
}

void Engine::Disabled(Component* c) {
    if (c->m_hooks & ComponentHooks::k_Gui) m_gui->Remove(*c);
}

void Engine::QueueStart(Component* c) { m_pendingStart.emplace_back(c); }

void Engine::ScheduleDestroy(Object* object, float delaySeconds) {
    if (object->IsDestroyRequested()) return;
    // Only an immediate request marks the object. One with a delay leaves it unmarked, so a later,
    // shorter request is still accepted and the earliest due one takes effect.
    if (delaySeconds <= 0) object->MarkDestroyRequested();
    // Due times use the scaled clock: a delay of 2.5 at time 10 falls due at 12.5, and waits as
    // long as timeScale is 0.
    m_pendingDestroy.push_back({Ref<Object>(object), m_clock.time + std::max(0.0f, delaySeconds)});
    if (!m_inFrame && m_dispatchDepth == 0 && delaySeconds <= 0) FlushDestroys();
}

void Engine::EndDispatch() { --m_dispatchDepth; }

void Engine::FlushDestroys() {
    // Destroying may queue more (OnDestroy destroying others); those go in the same flush.
    for (size_t i = 0; i < m_pendingDestroy.size(); ++i) {
        if (m_pendingDestroy[i].dueTime > m_clock.time) continue;
        Object* o = m_pendingDestroy[i].target.get();
        m_pendingDestroy[i].target.reset();
        if (o) DestroyImmediate(o);
    }
    std::erase_if(m_pendingDestroy, [](const PendingDestroy& p) { return !p.target; });
}

namespace {
// OnDisable runs only if OnEnable did, and OnDestroy only after Awake. Updates and routines stop
// first, so both callbacks find them already gone.
void DestroyComponentCallbacks(Engine& engine, Component& c, bool& awoken, bool& enabledCalled) {
    engine.UnlistForUpdates(&c);
    engine.routines().StopAll(&c);
    if (enabledCalled) {
        enabledCalled = false;
        engine.Disabled(&c);
        c.OnDisable();
    }
    if (awoken) c.OnDestroy();
}
}  // namespace

void Engine::DestroyImmediate(Object* object) {
    // OnDisable and OnDestroy may destroy more; that waits rather than pulling objects and
    // components out from under the loops here.
    const DispatchScope scope;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->MarkDestroyRequested();
        // Children go before this object's own OnDestroy calls. The loop ends because destroying a
        // child detaches it, which shortens the list.
        if (go->m_activeInHierarchy) go->Deactivate();
        while (!go->transform()->children().empty()) DestroyImmediate(go->transform()->children().back()->gameObject());
        for (auto& c : go->m_components) {
            if (c->m_awoken && !dynamic_cast<Transform*>(c.get())) {
                c->m_awoken = false;
                c->OnDestroy();
            }
            m_routines->StopAll(c.get());
        }
        // Modules are told while the object, its components and its scene link still exist.
        ForEachModule([&](EngineModule& m) { m.OnObjectDestroyed(*go); });
        go->transform()->DetachFromParent();
        Scene* scene = go->scene();
        // The scene hands over ownership, and the reset below deletes the object; `go` must not be
        // used after it.
        std::unique_ptr<GameObject> owned = scene->Release(go);
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c || dynamic_cast<Transform*>(c)) return;  // a transform goes with its object
    GameObject* owner = c->gameObject();
    c->MarkDestroyRequested();
    DestroyComponentCallbacks(*this, *c, c->m_awoken, c->m_enabledCalled);
    auto& list = owner->m_components;
    // Looked up only after the callbacks, since they may have changed the owner's component list.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Only passes the event on to the modules; the object itself is left as it is.
void Engine::NotifyDestroyed(GameObject& go) {
    ForEachModule([&](EngineModule& m) { m.OnObjectDestroyed(go); });
}

}  // namespace folio
