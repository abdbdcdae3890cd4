#pragma once
// The engine: owns the scenes, the clocks, the routine and timed-call schedulers, the input
// state and the plug-in modules (physics, animation, rendering, audio), and runs the frame loop.
// One engine exists at a time; Engine::Instance() reaches it.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace folio {

class Component;
class GameObject;
class GuiRegistry;
class Input;
class SceneManager;
class RoutineScheduler;
class TimedCalls;

// A subsystem that plugs into fixed points of the frame loop. Modules are called in the order
// they were added. See RunFrame for where each hook runs.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnPollEvents() {}
    // After every component's FixedUpdate, before the physics step (animators in physics mode).
    virtual void OnFixedAnimate(float /*dt*/) {}
    // The physics step and its contact and trigger callbacks.
    virtual void OnPhysicsStep(float /*dt*/) {}
    // After the updates, routines and timed calls (animators in frame mode).
    virtual void OnAnimate(float /*dt*/) {}
    // After LateUpdate: the follow-camera rig.
    virtual void OnCameraUpdate(float /*dt*/) {}
    // Pre-render hooks, drawing and post-render hooks.
    virtual void OnRender() {}
    // Before deferred destruction at the end of the frame.
    virtual void OnFrameEnd() {}
    // An object is about to be destroyed (after its components' OnDestroy).
    virtual void OnObjectDestroyed(GameObject&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();

    // One frame of `realDt` seconds:
    //  1. poll platform events into the input state (key, mouse, pad and finger edges);
    //  2. physics: accumulator += min(realDt, 1/3) x timeScale; while it holds a step of
    //     fixedDeltaTime: FixedUpdate of every enabled component, OnFixedAnimate, OnPhysicsStep,
    //     routines waiting for the physics step;
    //  3. Start of components not yet started, Update, routines waiting a frame or for their
    //     time, due timed calls;
    //  4. OnAnimate;
    //  5. LateUpdate, OnCameraUpdate, OnRender;
    //  6. routines waiting for the end of the frame, OnFrameEnd, deferred destruction and
    //     pending synchronous scene loads.
    // FixedUpdate, Update and LateUpdate reach components by their type's update order (see
    // TypeInfo::updateOrder), lowest first, and within one order in the order the components
    // were enabled. A component enabled during a pass joins it unless the pass has already gone
    // beyond its order; then its first call comes in the next pass.
    void RunFrame(float realDt);

    SceneManager& scenes() { return *m_scenes; }
    Input& input() { return *m_input; }
    RoutineScheduler& routines() { return *m_routines; }
    TimedCalls& timedCalls() { return *m_timedCalls; }
    // The enabled components that draw immediate-mode panels.
    GuiRegistry& gui() { return *m_gui; }

    // The first module that is a T, or null. Found once per type and engine, then kept (modules
    // live as long as the engine), so physics queries and the like pay no search.
    template <class T>
    T* GetModule() const {
        const size_t slot = ModuleSlot<T>();
        if (slot < m_moduleCache.size() && m_moduleCache[slot]) return static_cast<T*>(m_moduleCache[slot]);
        for (const auto& m : m_modules)
            if (auto* t = dynamic_cast<T*>(m.get())) {
                if (slot >= m_moduleCache.size()) m_moduleCache.resize(slot + 1, nullptr);
                m_moduleCache[slot] = t;
                return t;
            }
        return nullptr;
    }
    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        m_modules.push_back(std::move(m));
        return ref;
    }
    // The module of type T, created on first request.
    template <class T>
    T& RequireModule() {
        if (T* m = GetModule<T>()) return *m;
        return AddModule<T>();
    }

    bool inFrame() const { return m_inFrame; }

    // Marks a run of lifecycle calls (activation, adding components). Outside a frame, Destroy
    // acts at once, except inside such a run: then the object goes at the end of the next frame,
    // never under a caller's feet.
    class DispatchScope {
    public:
        DispatchScope() { ++Instance().m_dispatchDepth; }
        ~DispatchScope() { Instance().EndDispatch(); }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

    // -- used by the core itself --
    void ScheduleDestroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);
    void ListForUpdates(Component* c);
    void UnlistForUpdates(Component* c);
    // OnEnable is about to run, or OnDisable has: lists or unlists a component that draws panels.
    void Enabling(Component* c);
    void Disabled(Component* c);
    void QueueStart(Component* c);
    void NotifyDestroyed(GameObject& go);

    struct Clock {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        double accumulator = 0;
        long long frameCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return m_clock; }

private:
    void FixedSteps(float realDt);
    void RunStarts();
    // Calls `call` on every listed component, by update order.
    template <class Call>
    void ForEachListed(Call&& call);
    void CompactUpdateLists();
    void FlushDestroys();
    void EndDispatch();

    Clock m_clock;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<TimedCalls> m_timedCalls;
    std::unique_ptr<GuiRegistry> m_gui;
    // Calls `hook` on every module by index: a module created inside a hook (the first sound
    // played from an animation event makes the audio module) joins the end of the list safely.
    template <class Hook>
    void ForEachModule(Hook&& hook) {
        for (size_t i = 0; i < m_modules.size(); ++i) hook(*m_modules[i]);
    }

    std::vector<std::unique_ptr<EngineModule>> m_modules;
    // A number for each module type asked for, and what GetModule found for it.
    static size_t NextModuleSlot() {
        static size_t s_next = 0;
        return s_next++;
    }
    template <class T>
    static size_t ModuleSlot() {
        static const size_t k_Slot = NextModuleSlot();
        return k_Slot;
    }
    mutable std::vector<void*> m_moduleCache;

    // Enabled, started components, one list per update order; null slots are gaps, closed at
    // the end of the frame. Lists are never removed, so that a pass can walk the map while a
    // component's enabling adds one.
    struct UpdateList {
        std::vector<Component*> components;
        bool hasGaps = false;
    };
    std::map<int, UpdateList> m_updateLists;
    std::vector<Ref<Component>> m_pendingStart;
    struct PendingDestroy {
        Ref<Object> target;
        double dueTime;
    };
    std::vector<PendingDestroy> m_pendingDestroy;
    bool m_inFrame = false;
    int m_dispatchDepth = 0;
};

}  // namespace folio
