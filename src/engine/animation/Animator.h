#pragma once
// Plays an animator controller (AnimatorController.h) on its object: one state machine per
// layer, driven by named parameters; exposes the current sprite frame, drives curve fields,
// fires clip events and calls the state callbacks (StateMachineBehaviour.h).
//
// One update, Update(dt), runs these phases over all layers in layer order, each phase finishing
// every layer before the next phase starts:
//  1. Pending changes: OnStateExit for states left by Play since the last update, then
//     OnStateEnter for each layer's current state that has not been entered yet (the default
//     state on the first update and after re-enabling, or the state given to Play).
//  2. Transitions: in each layer that is not already in a transition, the first transition whose
//     conditions hold fires: the layer's any-state transitions first, then the current state's,
//     each in asset order. Exit times are judged on the times reached by the previous update,
//     and never while the state plays backwards.
//     The destination becomes the next state at normalized time 0 and its callbacks get
//     OnStateEnter. Triggers that a fired transition tests are reset once every layer has been
//     evaluated, so one trigger can move several layers in the same update. A running transition
//     is never interrupted (Play still cancels it).
//  3. Time: the current state, and the next state during a transition, advance by
//     dt x speed x state speed x speed multiplier / clip length (negative plays backwards; the
//     clip is the one the state plays at that moment, see "clipsByParameter"); a
//     transition's elapsed time grows by dt x |speed|. The curves of each layer's shown state
//     (see currentSpriteFrame) are written to their fields.
//  4. Events: clip events whose time was passed by step 3, current state before next state, in
//     playing order, each once; an event exactly at the start time fires on the state's first
//     update (entered, or started by Play at that time). An event calls its operation, with its
//     float argument, on every component of the object whose registered type has it (see
//     TypeRegistry.h). Which components those are is looked up when the event first fires and
//     again only after the object's components change.
//  5. Callbacks, per layer: OnStateUpdate for the current state, then for the next state during
//     a transition; then, if the transition's duration has elapsed, the next state becomes
//     current and the left state's callbacks get OnStateExit.
// So every transition, even one of duration 0, spans at least one update in which both states
// get OnStateUpdate with IsInTransition true: the source as current, the destination as next.
//
// Callbacks and events run only while the animator is active and enabled; a callback that
// disables it ends the update there. Disabling keeps parameters; enabling again clears triggers
// and restarts every layer at its default state (nothing is exited).
//
// Missing names (parameters, states, layers) log a warning naming the animator's object and the
// name, once per animator, and the call does nothing (getters return 0 / false).

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace folio {

enum class AnimatorUpdateMode {
    Normal,   // once per rendered frame, after the updates (scaled frame time)
    Physics,  // once per physics step, before the physics world steps (fixedDeltaTime)
};

class Animator : public Component {
    FOLIO_TYPE(Animator)

public:
    // The id of a parameter or state name (short "Climb" or full "NoWeapon.Climb").
    static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    // -- Controller --
    // Loads animators/NAME.json (cached) and restarts with it; an empty name clears it. A
    // controller that fails to load leaves the animator without one (it then does nothing).
    // Refused, with an error, from inside this animator's own update.
    void SetController(std::string_view name);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }
    const std::string& controllerName() const { return m_controllerName; }

    // Playback speed factor of the whole animator; 1 is normal, 0 holds every state.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }

    // -- Parameters, by name or by StringToHash id --
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInt(std::string_view name, int value);
    void SetInt(int id, int value);
    // Also sets or clears a trigger.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // A trigger stays set until a transition that tests it fires, or until reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const;
    int GetInt(int id) const;
    // Also reads a trigger (true while set).
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;

    // -- States --
    // Switches `layer` to the state at once (queries report it right away), cancelling any
    // transition; the callbacks hear of it in the next update (phase 1). `normalizedTime` is
    // where the state starts. `layer` -1 means the first layer that has such a state. `state`
    // is a short name or a full path, or the StringToHash id of either.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    void Play(int stateId, int layer = -1, float normalizedTime = 0);

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    // -1 (no warning) when there is no layer of that name.
    int GetLayerIndex(std::string_view layerName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // An empty snapshot outside transitions.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Name of the clip the layer shows now (see currentSpriteFrame); empty for none. The
    // reference stays valid while the controller is loaded.
    const std::string& GetShownClipName(int layer) const;

    // The sprite frame to draw: that of the highest layer whose shown state has frames (during a
    // transition the destination is shown from half its duration on). Empty when none; the
    // reference stays valid while the controller is loaded.
    const std::string& currentSpriteFrame() const;

    // Every state callback of type T (or derived) that this animator created, in layer, state
    // and asset order. The pointers stay valid until the controller changes.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& layer : m_behaviours)
            for (const auto& state : layer)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // One update of `dt` seconds (see the phases above). The AnimationSystem calls it in the
    // phase of the update mode; tests may call it directly. Does nothing while inactive or
    // disabled, without a controller, or from inside its own update.
    void Update(float dt);
    // The per-frame component hook is not used: the AnimationSystem drives Update(dt).
    using Component::Update;
    // The dt of the update in progress (of the last one, between updates), for callbacks.
    float deltaTime() const { return m_deltaTime; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Slot {
        int state = -1;  // -1: no state (the next slot outside transitions)
        float time = 0;  // normalized, unwrapped
        float previousTime = 0;
        bool fresh = true;     // its first advance is still to come: an event at `time` counts
        bool entered = false;  // OnStateEnter has been called for this visit
    };
    struct LayerPlayback {
        Slot current;
        Slot next;
        float duration = 0;  // of the running transition, seconds
        float elapsed = 0;
        bool inTransition() const { return next.state >= 0; }
    };
    struct PendingExit {
        int layer;
        int state;
        AnimatorStateInfo info;
    };
    struct CurveTarget {
        bool resolved = false;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    struct EventReceiver {
        Ref<Component> component;
        const OperationInfo* operation = nullptr;
    };
    // The components of the object that have an event's operation, found when the event first
    // fires and again only once the object's components have changed: the object had
    // `componentCount` of them, the last one `lastComponent`, and none of the receivers has been
    // destroyed or asked to be. A component is only ever appended or removed, so a change leaves
    // one of these different.
    struct EventTarget {
        bool bound = false;
        size_t componentCount = 0;
        Ref<Component> lastComponent;
        std::vector<EventReceiver> receivers;
    };
    enum class Callback { Enter, Update, Exit };
    using BehaviourList = std::vector<std::unique_ptr<StateMachineBehaviour>>;

    // Phases of Update.
    void DispatchPendingChanges();
    void StartTransitions();
    void AdvanceTimes(float dt);
    void ApplyCurves();
    void FireEvents();
    void RunCallbacks();

    void Bind();
    // Hands a state callback its settings; false, with an error naming the asset and the state,
    // when they do not fit it.
    bool Configure(StateMachineBehaviour& behaviour, const StateBehaviourSpec& entry, const AnimatorState& state) const;
    void Restart();
    const AnimatorTransition* ChooseTransition(int layer) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Advance(int layer, Slot& slot, float dt);
    void FireSlotEvents(int layer, Slot& slot);
    void FireEvent(const AnimationClip& clip, const AnimationEvent& e, EventTarget& target);
    bool StillBound(const EventTarget& target) const;
    void BindEvent(const AnimationClip& clip, const AnimationEvent& e, EventTarget& target);
    void ApplyCurve(int clip, int curve, float position);
    void Notify(Callback kind, int layer, int state, const AnimatorStateInfo& info);
    void Notify(Callback kind, int layer, const Slot& slot);

    const AnimatorState& StateAt(int layer, int state) const;
    // The clip the state plays now (its parameter's choice, if it has one); -1 for none.
    int ClipIndex(int layer, int state) const;
    const AnimationClip* ClipOf(int layer, int state) const;
    float EffectiveSpeed(int layer, int state) const;
    const Slot& ShownSlot(int layer) const;
    AnimatorStateInfo Info(int layer, const Slot& slot) const;
    bool CheckLayer(int layer) const;

    // Index of the parameter `id` if it has the wanted type (Bool also takes a trigger); -1, with
    // a warning naming `name` (or the id), otherwise.
    int ParameterIndex(int id, std::string_view name, AnimatorParameterType type) const;
    void Warn(const std::string& message) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::string m_controllerName;
    float m_speed = 1;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;

    std::vector<ParameterValue> m_values;  // per controller parameter
    std::vector<LayerPlayback> m_layers;
    std::vector<std::vector<BehaviourList>> m_behaviours;  // [layer][state]
    std::vector<PendingExit> m_pendingExits;
    std::vector<std::vector<CurveTarget>> m_curveTargets;  // [clip][curve], resolved on first use
    std::vector<std::vector<EventTarget>> m_eventTargets;  // [clip][event], bound on first firing
    std::vector<int> m_triggersToReset;
    std::vector<bool> m_transitionStarted;  // per layer, this update
    mutable std::unordered_set<std::string> m_warned;

    float m_deltaTime = 0;
    bool m_updating = false;
    bool m_restartOnEnable = false;
};

}  // namespace folio
