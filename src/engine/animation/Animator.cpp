/*
 * Plays one object's copy of a shared, read-only controller asset. Binding a controller builds
 * arrays parallel to its parameters, layers, states and clips; after that, the setters write
 * parameter values and Play replaces a layer's state slots. State info, clip names and the sprite
 * frame are not stored but worked out from the slots and parameters whenever they are asked for. A
 * failed lookup warns once and gives a neutral result instead of throwing. The registration at the
 * end exposes all this to assets, state dumps and calls by name.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace folio {

namespace {
// The overloads that take an id pass an empty name, so their messages read "with id 42" instead of
// quoting a name.
std::string IdText(int id, std::string_view name) {
    return name.empty() ? "with id " + std::to_string(id) : "'" + std::string(name) + "'";
}
}  // namespace

// -- Controller --

void Animator::SetController(std::string_view name) {
    // A controller that cannot be loaded has already logged an error naming its file.
    SetController(name.empty() ? nullptr : AnimatorController::Load(name));
    // The field reads back what was asked for, even when loading failed.
    if (!m_updating) m_controllerName = std::string(name);
}

// Bind empties the layer, value and callback arrays, so a swap is refused while m_updating is set,
// and the old controller and its name stay in place.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (m_updating) {
        Debug::LogError("Animator on '" + name() + "': the controller cannot change during its own update");
        return;
    }
    m_controller = std::move(controller);
    // A null controller clears the name. The overload that takes a name writes the requested one
    // back after this returns.
    m_controllerName = m_controller ? m_controller->name() : std::string();
    Bind();
}

// Builds the arrays whose indices must match the controller's own lists: m_values by parameter,
// m_behaviours by layer then state, the curve and event targets by clip then entry. Clearing
// m_warned lets the same warning appear again for the new controller. With no controller, these
// arrays stay empty.
void Animator::Bind() {
    m_values.clear();
    m_layers.clear();
    m_behaviours.clear();
    m_curveTargets.clear();
    m_eventTargets.clear();
    m_pendingExits.clear();
    m_warned.clear();
    if (!m_controller) return;
    // Only a Bool takes its default from the asset's defaultBool; a trigger starts unset whatever
    // the asset says.
    for (const AnimatorParameter& p : m_controller->parameters())
        m_values.push_back({p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool});
    for (const AnimatorLayer& layer : m_controller->layers()) {
        auto& states = m_behaviours.emplace_back(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const StateBehaviourSpec& entry : layer.states[s].behaviours) {
                auto behaviour = StateMachineBehaviourRegistry::Create(entry.type);
                if (!behaviour) continue;  // a hand-written factory may decline
                // A callback with bad settings is dropped, while the state's other callbacks are
                // still created.
                if (!Configure(*behaviour, entry, layer.states[s])) continue;
                states[s].push_back(std::move(behaviour));
            }
    }
    for (const AnimationClip& clip : m_controller->clips()) {
        m_curveTargets.emplace_back(clip.curves.size());
        m_eventTargets.emplace_back(clip.events.size());
    }
    // Restart walks m_layers, so the array must have its final size before that call.
    m_layers.resize(m_controller->layers().size());
    m_transitionStarted.assign(m_layers.size(), false);
    Restart();
}

// Returns false after logging, which tells Bind to discard the callback. Exceptions of other types
// than the two caught here pass on to the caller.
bool Animator::Configure(StateMachineBehaviour& behaviour, const StateBehaviourSpec& entry,
                         const AnimatorState& state) const {
    // The settings are the asset's own keys, read by the callback's code: a value of the wrong
    // kind is a fault of the asset, not of this object.
    std::string fault;
    try {
        behaviour.Configure(*entry.settings);
        return true;
    } catch (const nlohmann::json::exception& e) {
        fault = e.what();
    } catch (const std::invalid_argument& e) {  // the math types' readers
        fault = e.what();
    }
    Debug::LogError(m_controller->source() + ": state " + state.fullPath + ": state callback " + entry.type + ": " +
                    fault + "; the state plays without it");
    return false;
}

// Puts each layer at the start of its default state and forgets queued exits. Triggers are
// cleared, but floats, ints and bools keep their values: a float set to 2 before the object was
// disabled is still 2 after it is enabled again. The callback objects are kept too.
void Animator::Restart() {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        m_layers[i] = LayerPlayback{};
        m_layers[i].current.state = m_controller->layers()[i].defaultState;
    }
    m_pendingExits.clear();
    for (size_t i = 0; i < m_values.size(); ++i)
        if (m_controller->parameters()[i].type == AnimatorParameterType::Trigger) m_values[i].b = false;
}

void Animator::OnEnable() {
    // The restart waits until the animator is enabled again, so a disabled one still reports the
    // state it stopped in. It also means that a Play made while disabled after OnDisable is
    // overwritten here.
    if (m_restartOnEnable && m_controller) Restart();
    m_restartOnEnable = false;
    Engine::Instance().RequireModule<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    m_restartOnEnable = true;
    // The engine may already be gone when objects are torn down, and asking for the module with
    // GetModule avoids requiring one just to leave it.
    if (!Engine::Exists()) return;
    if (auto* system = Engine::Instance().GetModule<AnimationSystem>()) system->Remove(*this);
}

// -- Parameters --

void Animator::Warn(const std::string& message) const {
    // The set is keyed by the whole message, so a query repeated each frame logs once, while
    // another parameter or layer still gets its own warning.
    if (m_warned.insert(message).second) Debug::LogWarning("Animator on '" + name() + "': " + message);
}

// Turns an id into an index into m_values, or -1 after a warning; the name serves only the
// message. Types must match exactly, so SetFloat on an Int parameter is refused, not converted.
// The one exception runs one way: the Bool accessors also accept a trigger, but SetTrigger does
// not accept a Bool.
int Animator::ParameterIndex(int id, std::string_view paramName, AnimatorParameterType type) const {
    if (!m_controller) {
        Warn("no controller, so no parameter " + IdText(id, paramName));
        return -1;
    }
    const int index = m_controller->FindParameter(id);
    if (index < 0) {
        Warn("controller '" + m_controllerName + "' has no parameter " + IdText(id, paramName));
        return -1;
    }
    const AnimatorParameterType actual = m_controller->parameters()[static_cast<size_t>(index)].type;
    const bool fits =
        actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (!fits) {
        Warn("parameter " + IdText(id, paramName) + " of controller '" + m_controllerName + "' has another type");
        return -1;
    }
    return index;
}

// In this and the following setters, the name is hashed and looked up exactly like an id. A failed
// lookup changes nothing.
void Animator::SetFloat(std::string_view n, float value) {
    if (int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Float); i >= 0) m_values[i].f = value;
}
void Animator::SetFloat(int id, float value) {
    if (int i = ParameterIndex(id, {}, AnimatorParameterType::Float); i >= 0) m_values[i].f = value;
}
void Animator::SetInt(std::string_view n, int value) {
    if (int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Int); i >= 0) m_values[i].i = value;
}
void Animator::SetInt(int id, int value) {
    if (int i = ParameterIndex(id, {}, AnimatorParameterType::Int); i >= 0) m_values[i].i = value;
}
void Animator::SetBool(std::string_view n, bool value) {
    if (int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Bool); i >= 0) m_values[i].b = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = ParameterIndex(id, {}, AnimatorParameterType::Bool); i >= 0) m_values[i].b = value;
}
// Only stores a flag, so several calls before it is cleared count as one.
void Animator::SetTrigger(std::string_view n) {
    if (int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Trigger); i >= 0) m_values[i].b = true;
}
void Animator::SetTrigger(int id) {
    if (int i = ParameterIndex(id, {}, AnimatorParameterType::Trigger); i >= 0) m_values[i].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Trigger); i >= 0) m_values[i].b = false;
}
void Animator::ResetTrigger(int id) {
    if (int i = ParameterIndex(id, {}, AnimatorParameterType::Trigger); i >= 0) m_values[i].b = false;
}
// The getters return 0 or false when the lookup fails, which a caller cannot tell from a stored
// value of the same kind.
float Animator::GetFloat(std::string_view n) const {
    const int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Float);
    return i >= 0 ? m_values[i].f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const int i = ParameterIndex(id, {}, AnimatorParameterType::Float);
    return i >= 0 ? m_values[i].f : 0.0f;
}
int Animator::GetInt(std::string_view n) const {
    const int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Int);
    return i >= 0 ? m_values[i].i : 0;
}
int Animator::GetInt(int id) const {
    const int i = ParameterIndex(id, {}, AnimatorParameterType::Int);
    return i >= 0 ? m_values[i].i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    const int i = ParameterIndex(StringToHash(n), n, AnimatorParameterType::Bool);
    return i >= 0 && m_values[i].b;
}
bool Animator::GetBool(int id) const {
    const int i = ParameterIndex(id, {}, AnimatorParameterType::Bool);
    return i >= 0 && m_values[i].b;
}

// -- States --

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

// Switches the state at once, dropping any transition under way. A layer of -1 means the first
// layer that has the state; otherwise just the given layer is searched. An unknown state leaves
// playback untouched.
void Animator::Play(int stateId, int layer, float normalizedTime) {
    if (!m_controller) {
        Warn("Play without a controller");
        return;
    }
    const auto& layers = m_controller->layers();
    int state = -1;
    if (layer == -1) {
        // The condition both assigns state and ends the loop at the first hit; layer changes only
        // on a hit.
        for (int i = 0; i < layerCount() && state < 0; ++i)
            if ((state = layers[i].FindState(stateId)) >= 0) layer = i;
    } else if (CheckLayer(layer)) {
        state = layers[layer].FindState(stateId);
    } else {
        return;
    }
    if (state < 0) {
        Warn("Play: controller '" + m_controllerName + "' has no such state (id " + std::to_string(stateId) + ")");
        return;
    }
    LayerPlayback& p = m_layers[layer];
    // Exits are queued with a snapshot of the state info, which must be taken before the slots are
    // reset below. In mid-transition both slots may have been entered, so both can need an exit; a
    // state never entered gets none.
    if (p.current.entered) m_pendingExits.push_back({layer, p.current.state, Info(layer, p.current)});
    if (p.next.entered) m_pendingExits.push_back({layer, p.next.state, Info(layer, p.next)});
    p = LayerPlayback{};
    p.current.state = state;
    // Both times start equal, so no stretch of the clip counts as already played. The value is not
    // clamped: 1.25 in a looping state shows the frame at 0.25.
    p.current.time = p.current.previousTime = normalizedTime;
}

// Rejects -1 as well; Play handles its "any layer" meaning before coming here.
bool Animator::CheckLayer(int layer) const {
    if (layer >= 0 && layer < layerCount()) return true;
    Warn("no layer " + std::to_string(layer) + (m_controller ? " in controller '" + m_controllerName + "'" : ""));
    return false;
}

// Gives -1 without a warning when no layer matches. Passing that straight to Play would search all
// layers.
int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (m_controller->layers()[i].name == layerName) return i;
    return -1;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? Info(layer, m_layers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? Info(layer, m_layers[layer].next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer) && m_layers[layer].inTransition(); }

// Does no range check: callers need a bound controller and a valid layer and state index.
const AnimatorState& Animator::StateAt(int layer, int state) const {
    return m_controller->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// Picks the clip from the parameter's present value, so it can change without a change of state.
// The last threshold exceeded wins, so the list must ascend. With clip 1 above 0.1 and clip 2
// above 0.5, a value of 0.7 gives clip 2, exactly 0.5 gives clip 1, and 0.05 keeps the state's own
// clip. By magnitude, -0.7 counts as 0.7.
int Animator::ClipIndex(int layer, int state) const {
    const AnimatorState& s = StateAt(layer, state);
    if (s.clipParameter < 0) return s.clip;
    const ParameterValue& v = m_values[static_cast<size_t>(s.clipParameter)];
    float value = m_controller->parameters()[static_cast<size_t>(s.clipParameter)].type == AnimatorParameterType::Int
                      ? static_cast<float>(v.i)
                      : v.f;
    if (s.clipByMagnitude) value = std::fabs(value);
    int clip = s.clip;
    for (const AnimatorClipThreshold& t : s.clipThresholds)
        if (value > t.above) clip = t.clip;
    return clip;
}

// Null means the state has no clip. The pointer leads into the controller's clip list, so it must
// not outlive the controller.
const AnimationClip* Animator::ClipOf(int layer, int state) const {
    const int clip = ClipIndex(layer, state);
    return clip >= 0 ? &m_controller->clips()[static_cast<size_t>(clip)] : nullptr;
}

// A slot without a state gives an empty info. The time is passed on unwrapped, and the length is
// that of the clip selected right now.
AnimatorStateInfo Animator::Info(int layer, const Slot& slot) const {
    if (slot.state < 0) return {};
    const AnimatorState& s = StateAt(layer, slot.state);
    AnimatorStateInfo info;
    info.name = s.name;
    info.fullPath = s.fullPath;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = slot.time;
    info.length = m_controller->ClipLength(ClipIndex(layer, slot.state));
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? m_values[static_cast<size_t>(s.speedParameter)].f : 1.0f;
    info.loop = s.loop;
    return info;
}

const Animator::Slot& Animator::ShownSlot(int layer) const {
    const LayerPlayback& p = m_layers[layer];
    return p.inTransition() && p.elapsed * 2 >= p.duration ? p.next : p.current;
}

const std::string& Animator::GetShownClipName(int layer) const {
    static const std::string k_None;
    if (!CheckLayer(layer)) return k_None;
    const AnimationClip* clip = ClipOf(layer, ShownSlot(layer).state);
    return clip ? clip->name : k_None;
}

// The highest layer whose shown clip has sprite frames wins; layers without a clip, or with one
// that has only curves, let lower layers through.
const std::string& Animator::currentSpriteFrame() const {
    static const std::string k_None;
    for (int layer = layerCount() - 1; layer >= 0; --layer) {
        const Slot& slot = ShownSlot(layer);
        const AnimationClip* clip = ClipOf(layer, slot.state);
        if (!clip || clip->frames.empty()) continue;
        const bool loop = StateAt(layer, slot.state).loop;
        // At time 2.25 a looping state shows the frame at 0.25, while any other is clamped by
        // FrameAt and holds its last frame.
        return clip->FrameAt(loop ? slot.time - std::floor(slot.time) : slot.time);
    }
    return k_None;
}

// -- Registration --

namespace {
const char* UpdateModeName(AnimatorUpdateMode mode) {
    return mode == AnimatorUpdateMode::Physics ? "Physics" : "Normal";
}

// An unknown name throws before SetUpdateMode is called, so the old mode stays.
AnimatorUpdateMode UpdateModeFromName(const std::string& name) {
    if (name == "Normal") return AnimatorUpdateMode::Normal;
    if (name == "Physics") return AnimatorUpdateMode::Physics;
    throw FieldError{"expected \"Normal\" or \"Physics\""};
}
}  // namespace

FOLIO_REGISTER(Animator) {
    // Setting this goes through SetController, so the arrays are rebuilt along with the name.
    type.Property<std::string>(
        "controller", [](const Animator& a) { return a.controllerName(); },
        [](Animator& a, std::string name) { a.SetController(name); });
    type.Field("speed", &Animator::m_speed);
    type.Property<std::string>(
        "updateMode", [](const Animator& a) { return std::string(UpdateModeName(a.updateMode())); },
        [](Animator& a, std::string mode) { a.SetUpdateMode(UpdateModeFromName(mode)); });
    // What the first layer shows, "Layer.State", for state dumps; read-only.
    type.Property<std::string>(
        "state", [](const Animator& a) { return std::string(a.GetCurrentAnimatorStateInfo(0).fullPath); },
        [](Animator&, std::string) { throw FieldError{"state is read-only; use Play"}; });
    // The clip the first layer shows, for state dumps; read-only.
    type.Property<std::string>(
        "clip", [](const Animator& a) { return a.GetShownClipName(0); },
        [](Animator&, std::string) { throw FieldError{"clip is read-only"}; });
    // The cast selects the overload that takes a name, since the address of an overloaded method
    // is ambiguous by itself.
    type.Operation("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger));
    type.Operation("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger));
}

}  // namespace folio
