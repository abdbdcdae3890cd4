// The update phases of Animator; Animator.h gives their order and contract.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace folio {

namespace {

// A runaway speed could pass thousands of loops in one update; only the latest play their events.
constexpr double k_MaxEventLoops = 64;

// Looping time wraps with floor, so 2.25 samples at 0.25 and -0.25 at 0.75. Without looping, the
// clamp holds the first or last pose.
float SamplePosition(float time, bool loop) { return loop ? time - std::floor(time) : std::clamp(time, 0.0f, 1.0f); }

// Calls `fire` for each event passed on the way from `from` to `to` (normalized, unwrapped), in
// playing order. The end point counts; the start point only when `includeStart`, because the
// previous update counted it as its end.
template <class F>
void ForEachPassedEvent(const std::vector<AnimationEvent>& events, double from, double to, bool loop, bool includeStart,
                        F&& fire) {
    if (events.empty() || !std::isfinite(from) || !std::isfinite(to)) return;
    // Clamping both ends stops a finished clip from firing again: 0.9 to 1.1 becomes 0.9 to 1 and
    // passes an event at 1, while the next step becomes 1 to 1 and passes nothing.
    if (!loop) {
        from = std::clamp(from, 0.0, 1.0);
        to = std::clamp(to, 0.0, 1.0);
    }
    const bool forward = to >= from;
    const double last = loop ? std::floor(to) : 0;
    double first = loop ? std::floor(from) : 0;
    // Moves the start loop towards the end loop when they are too far apart: from 0 to 1000, first
    // becomes 936. The tests against `from` below still use the real start.
    first = forward ? std::max(first, last - k_MaxEventLoops) : std::min(first, last + k_MaxEventLoops);
    const int loops = static_cast<int>(std::abs(last - first));
    for (int n = 0; n <= loops; ++n) {
        const double k = forward ? first + n : first - n;
        // Playing backwards walks the list from its end. Playing order therefore depends on the
        // events being stored by ascending time.
        for (size_t i = 0; i < events.size(); ++i) {
            const AnimationEvent& e = events[forward ? i : events.size() - 1 - i];
            const double t = k + e.time;
            const bool afterStart = forward ? t > from : t < from;
            const bool beforeEnd = forward ? t <= to : t >= to;
            if ((afterStart || (includeStart && t == from)) && beforeEnd) fire(e);
        }
    }
}

// `time` and `previousTime` are the normalized times before and after the last advance.
bool ExitTimeReached(const AnimatorTransition& t, float previousTime, float time, bool loop) {
    // The floors differ only in the update that crosses the exit point. With exitTime 0.75, going
    // from 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0 and succeeds; going on to 1.9
    // gives 1 and 1 and fails, so a condition that turns true later waits for the next loop.
    if (loop && t.exitTime < 1) return std::floor(time - t.exitTime) > std::floor(previousTime - t.exitTime);
    return time >= t.exitTime;
}

class NoReferences final : public FieldContext {
public:
    GameObject* ResolveObject(std::string_view) const override { return nullptr; }
};

}  // namespace

// Transitions are chosen before time advances, so exit times are judged on the step made by the
// previous update. The active check is repeated between phases because callbacks and events may
// disable the animator. m_updating turns a nested call into a no-op, which FireEvent relies on.
void Animator::Update(float dt) {
    if (!m_controller || m_updating || !isActiveAndEnabled()) return;
    m_updating = true;
    m_deltaTime = dt;
    DispatchPendingChanges();
    if (isActiveAndEnabled()) StartTransitions();
    if (isActiveAndEnabled()) {
        AdvanceTimes(dt);
        ApplyCurves();
    }
    if (isActiveAndEnabled()) FireEvents();
    if (isActiveAndEnabled()) RunCallbacks();
    m_updating = false;
}

void Animator::DispatchPendingChanges() {
    std::vector<PendingExit> exits;
    // Swapping empties the member before any callback runs. An exit queued by a callback waits for
    // the next update and cannot disturb the loop below.
    exits.swap(m_pendingExits);
    for (const PendingExit& e : exits) Notify(Callback::Exit, e.layer, e.state, e.info);
    for (int layer = 0; layer < layerCount(); ++layer) {
        Slot& slot = m_layers[layer].current;
        if (slot.entered) continue;
        // Set before the callback, which may replace this slot through Play. Setting it afterwards
        // would mark the replacement as entered and lose its Enter.
        slot.entered = true;
        Notify(Callback::Enter, layer, slot);
    }
}

// Works in passes so that layers do not affect each other: every layer chooses against the same
// parameter values, then the used triggers are unset, then Enter is sent. One trigger can thus
// start transitions in several layers, and the Enter callbacks find all of them already set up.
void Animator::StartTransitions() {
    m_triggersToReset.clear();
    const auto& parameters = m_controller->parameters();
    for (int layer = 0; layer < layerCount(); ++layer) {
        // Written before the early exits below, so that a flag left from the previous update
        // cannot send Enter again.
        m_transitionStarted[layer] = false;
        LayerPlayback& p = m_layers[layer];
        if (p.inTransition()) continue;
        const AnimatorTransition* t = ChooseTransition(layer);
        if (!t) continue;
        // Only triggers named by the chosen transition are used up. A trigger that no chosen
        // transition names stays set for a later update.
        for (const AnimatorCondition& c : t->conditions)
            if (parameters[c.parameter].type == AnimatorParameterType::Trigger)
                m_triggersToReset.push_back(c.parameter);
        p.next = Slot{};
        p.next.state = t->destination;
        // This method sends Enter itself. Without the flag, DispatchPendingChanges would send a
        // second one after the slot becomes current.
        p.next.entered = true;
        p.duration = t->duration;
        p.elapsed = 0;
        m_transitionStarted[layer] = true;
    }
    for (int parameter : m_triggersToReset) m_values[parameter].b = false;
    for (int layer = 0; layer < layerCount(); ++layer)
        if (m_transitionStarted[layer]) Notify(Callback::Enter, layer, m_layers[layer].next);
}

// The first eligible transition wins, so list order is priority, and any-state transitions come
// before the state's own.
const AnimatorTransition* Animator::ChooseTransition(int layer) const {
    const AnimatorLayer& definition = m_controller->layers()[layer];
    const Slot& slot = m_layers[layer].current;
    const AnimatorState& state = definition.states[slot.state];
    // Playing backwards never reaches an exit time: a door closing from fully open must not
    // leave its state the moment it starts.
    const bool backwards = EffectiveSpeed(layer, slot.state) < 0;
    auto eligible = [&](const AnimatorTransition& t) {
        if (!ConditionsHold(t)) return false;
        return !t.hasExitTime || (!backwards && ExitTimeReached(t, slot.previousTime, slot.time, state.loop));
    };
    // Without the self check, a bool condition that stays true would restart the state each time
    // its transition ended.
    for (const AnimatorTransition& t : definition.anyStateTransitions)
        if ((t.destination != slot.state || t.canTransitionToSelf) && eligible(t)) return &t;
    for (const AnimatorTransition& t : state.transitions)
        if (eligible(t)) return &t;
    return nullptr;
}

// All conditions must hold. An empty list holds too, which leaves the decision to the exit time
// alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const auto& parameters = m_controller->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = m_values[c.parameter];
        const float number = parameters[c.parameter].type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        // Equals and NotEqual compare whole numbers, so a threshold of 2.6 is rounded and matches
        // 3.
        const int whole = static_cast<int>(std::lround(c.threshold));
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = v.i == whole; break;
            case AnimatorConditionMode::NotEqual: holds = v.i != whole; break;
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::AdvanceTimes(float dt) {
    for (int layer = 0; layer < layerCount(); ++layer) {
        LayerPlayback& p = m_layers[layer];
        Advance(layer, p.current, dt);
        if (!p.inTransition()) continue;
        Advance(layer, p.next, dt);
        // Uses only the size of the animator's own speed, so a transition also completes while
        // playing backwards and stands still at speed 0. State speeds do not change its duration.
        p.elapsed += dt * std::abs(m_speed);
    }
}

// Keeps the time before the step, because exit times and events are judged on the span between the
// two. For example, 0.1 s at speed 2 on a 0.5 s clip adds 0.4.
void Animator::Advance(int layer, Slot& slot, float dt) {
    slot.previousTime = slot.time;
    slot.time += dt * EffectiveSpeed(layer, slot.state) / m_controller->ClipLength(ClipIndex(layer, slot.state));
}

// The sign of the product gives the direction, so two negative factors play forwards.
float Animator::EffectiveSpeed(int layer, int state) const {
    const AnimatorState& s = StateAt(layer, state);
    const float multiplier = s.speedParameter >= 0 ? m_values[s.speedParameter].f : 1.0f;
    return m_speed * s.speed * multiplier;
}

// One slot per layer writes its curves, even during a transition. Layers run in index order, so
// the later one wins when two animate the same field.
void Animator::ApplyCurves() {
    for (int layer = 0; layer < layerCount(); ++layer) {
        const Slot& slot = ShownSlot(layer);
        const int clip = ClipIndex(layer, slot.state);
        if (clip < 0) continue;
        const float position = SamplePosition(slot.time, StateAt(layer, slot.state).loop);
        const size_t curves = m_controller->clips()[clip].curves.size();
        for (size_t curve = 0; curve < curves; ++curve) ApplyCurve(clip, static_cast<int>(curve), position);
    }
}

void Animator::ApplyCurve(int clip, int curve, float position) {
    static const NoReferences k_NoReferences;
    const AnimationClip& definition = m_controller->clips()[clip];
    const AnimationCurve& c = definition.curves[curve];
    CurveTarget& target = m_curveTargets[clip][curve];
    if (!target.resolved) {
        // Marked before the search, so a failed lookup is remembered as well and is not repeated
        // on every update.
        target.resolved = true;
        const TypeInfo* wanted = TypeRegistry::Find(c.component);
        for (const auto& component : gameObject()->components()) {
            const TypeInfo* type = component->typeInfo();
            if (!wanted || !type || !type->IsA(*wanted)) continue;
            target.component = component.get();
            target.field = type->FindField(c.field);
            break;
        }
        if (!target.component)
            Warn("clip '" + definition.name + "' animates " + c.component + "." + c.field + ", but there is no " +
                 c.component + " on the object");
    }
    Component* component = target.component.get();
    if (!component || !target.field) return;
    // A value that the field refuses costs only this curve; the remaining curves still apply.
    try {
        target.field->set(*component, nlohmann::json(c.Evaluate(position)), k_NoReferences);
    } catch (const FieldError& e) {
        Warn("clip '" + definition.name + "' cannot set " + c.component + "." + c.field + ": " + e.message);
    }
}

void Animator::FireEvents() {
    for (int layer = 0; layer < layerCount(); ++layer) {
        FireSlotEvents(layer, m_layers[layer].current);
        // Tested after the current slot's events have run, since one of them may have ended the
        // transition.
        if (m_layers[layer].inTransition()) FireSlotEvents(layer, m_layers[layer].next);
    }
}

void Animator::FireSlotEvents(int layer, Slot& slot) {
    // Read everything first: an event may Play and so replace this slot.
    const bool fresh = slot.fresh;
    // A fresh slot also fires events at its exact start time, such as one at 0. Clearing the flag
    // before firing leaves the flag of a slot put in by an event untouched.
    slot.fresh = false;
    const int clipIndex = ClipIndex(layer, slot.state);
    if (clipIndex < 0) return;
    const AnimationClip& clip = m_controller->clips()[static_cast<size_t>(clipIndex)];
    std::vector<EventTarget>& targets = m_eventTargets[static_cast<size_t>(clipIndex)];
    // The index of the event, taken from its address, selects its target. This needs the callback
    // to receive references into clip.events, not copies.
    ForEachPassedEvent(clip.events, slot.previousTime, slot.time, StateAt(layer, slot.state).loop, fresh,
                       [&](const AnimationEvent& e) { FireEvent(clip, e, targets[&e - clip.events.data()]); });
}

// Spares a search of all components for each event. Replacing a middle component by one added at
// the end keeps the count but changes the last entry, so both are compared. A binding without
// receivers also stays valid, so its warning is not repeated until the components change.
bool Animator::StillBound(const EventTarget& target) const {
    if (!target.bound) return false;
    const auto& components = gameObject()->components();
    if (components.size() != target.componentCount) return false;
    if (!components.empty() && components.back().get() != target.lastComponent.get()) return false;
    for (const EventReceiver& r : target.receivers) {
        const Component* c = r.component.get();
        if (!c || c->IsDestroyRequested()) return false;
    }
    return true;
}

void Animator::BindEvent(const AnimationClip& clip, const AnimationEvent& e, EventTarget& target) {
    const auto& components = gameObject()->components();
    target.bound = true;
    target.componentCount = components.size();
    target.lastComponent = components.empty() ? nullptr : components.back().get();
    target.receivers.clear();
    for (const auto& component : components) {
        const TypeInfo* type = component->typeInfo();
        // Binding a component that is about to be destroyed would make StillBound fail at once and
        // force a new search for every event.
        if (!type || component->IsDestroyRequested()) continue;
        if (const OperationInfo* operation = type->FindOperation(e.operation))
            target.receivers.push_back({component.get(), operation});
    }
    if (target.receivers.empty())
        Warn("event '" + e.operation + "' of clip '" + clip.name +
             "' has no receiver: no component has that operation");
}

void Animator::FireEvent(const AnimationClip& clip, const AnimationEvent& e, EventTarget& target) {
    // Checked for each event, because an earlier one in the same pass may have disabled the
    // animator. The rest are then dropped.
    if (!isActiveAndEnabled()) return;
    if (!StillBound(target)) BindEvent(clip, e, target);
    // Nothing here can rebind this target while it runs: events fire only from this animator's
    // own update, which does not nest, and the controller cannot change during it.
    const OperationArg argument = e.argument;
    for (const EventReceiver& receiver : target.receivers) {
        // Read again for each receiver, since an earlier receiver's operation may have destroyed
        // this component.
        Component* c = receiver.component.get();
        if (c && !receiver.operation->call(*c, argument))
            Debug::LogError("operation '" + c->typeInfo()->name + "." + e.operation +
                            "' cannot take the given argument");
    }
}

void Animator::RunCallbacks() {
    for (int layer = 0; layer < layerCount(); ++layer) {
        Notify(Callback::Update, layer, m_layers[layer].current);
        LayerPlayback& p = m_layers[layer];
        if (!p.inTransition()) continue;
        Notify(Callback::Update, layer, p.next);
        // A callback may have cancelled the transition with Play.
        if (!p.inTransition() || p.elapsed < p.duration) continue;
        // The old slot is copied and the layer switched before Exit is sent, so the callback sees
        // the new state as current and a Play it makes is not overwritten. The new slot keeps its
        // time and runs on. With duration 0 this happens in the update that started the
        // transition; with 0.1 and steps of 0.04 at speed 1, in the third.
        const Slot left = p.current;
        p.current = p.next;
        p.next = Slot{};
        p.duration = p.elapsed = 0;
        Notify(Callback::Exit, layer, left);
    }
}

// The snapshot is taken once, so all behaviours of the state get the same values even if one of
// them changes the slot. A slot without a state notifies nobody.
void Animator::Notify(Callback kind, int layer, const Slot& slot) {
    if (slot.state >= 0) Notify(kind, layer, slot.state, Info(layer, slot));
}

void Animator::Notify(Callback kind, int layer, int state, const AnimatorStateInfo& info) {
    for (const auto& behaviour : m_behaviours[layer][state]) {
        // A behaviour that disables the animator stops the ones after it from being called.
        if (!isActiveAndEnabled()) return;
        switch (kind) {
            case Callback::Enter: behaviour->OnStateEnter(*this, info, layer); break;
            case Callback::Update: behaviour->OnStateUpdate(*this, info, layer); break;
            case Callback::Exit: behaviour->OnStateExit(*this, info, layer); break;
        }
    }
}

}  // namespace folio
