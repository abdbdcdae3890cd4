/*
 * Turns the JSON text of an animator controller into an immutable, shared AnimatorController, or
 * logs an error and yields null. Loading looks in a cache by name first, then fetches the text,
 * parses it under a nesting limit and hands the document to a reader that fills the new controller
 * in place. The reader takes parameters, then clips, then layers, because states and transitions
 * refer to the earlier lists and names are turned into indices or hashes as they are read. The
 * first fault is thrown with its place in the document and caught at the top, so a half-filled
 * controller is never returned. An unknown state callback type is milder: it is logged as a
 * warning and left out.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace folio {

using nlohmann::json;

namespace {

// Levels of nesting a document may have; the deepest asset part, a transition's condition,
// sits at 9.
constexpr int k_MaxDepth = 64;

// The one exception the reading code throws itself. It does not derive from std::exception, so
// only a handler that names it catches it; both try blocks in FromText do.
struct AssetError {
    std::string place;
    std::string message;
};

// Being noreturn, it lets callers go on after a failed check as if the check held, for instance
// dereferencing an iterator that was just compared with end().
[[noreturn]] void Fail(const std::string& place, const std::string& message) { throw AssetError{place, message}; }

// Builds the path shown in error messages, one step per nested list: an empty place gives
// "layers[0]", and that place with "states" and 2 gives "layers[0].states[2]". Indices count from
// 0.
std::string Index(const std::string& place, const char* key, size_t i) {
    return (place.empty() ? "" : place + ".") + key + "[" + std::to_string(i) + "]";
}

// Null means the key is absent. A key written with the value null is still found, so "speed": null
// fails the type check of its reader instead of taking the fallback. The pointer points into the
// document and lasts as long as it does.
const json* Member(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

std::string String(const json& node, const char* key, const std::string& place, bool required = true) {
    const json* v = Member(node, key);
    if (!v) {
        if (required) Fail(place, std::string("missing \"") + key + "\"");
        return {};
    }
    // The type test must come first, because get_ref throws a json exception on a value that is
    // not a string. Refusing "" here means that names read this way always have at least one
    // character.
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        Fail(place, std::string("\"") + key + "\" must be a non-empty string");
    return v->get<std::string>();
}

// A number that a float holds: a double beyond the float range would become infinite, or
// worse, on the way.
float ToFloat(const json& v, const std::string& place, const std::string& what) {
    const double d = v.get<double>();
    // The comparison is negated so that a NaN, for which every comparison is false, fails as well.
    // 1e39 is a valid double but lies above the float maximum of about 3.4e38, so it is refused
    // here.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Fail(place, what + " is out of range: " + v.dump());
    return static_cast<float>(d);
}

// Expects a whole number; callers check is_number_integer first. The parser stores non-negative
// values as unsigned, and these are compared as such because a very large one would turn negative
// when read as int64. 3000000000 is refused, -2147483648 is accepted.
bool FitsInt(const json& whole) {
    if (whole.is_number_unsigned()) return whole.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    const std::int64_t v = whole.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// The fallback applies only when the key is absent; a value of the wrong type is an error. Whole
// numbers are accepted as well as fractions.
float Number(const json& node, const char* key, float fallback, const std::string& place) {
    const json* v = Member(node, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(place, std::string("\"") + key + "\" must be a number");
    return ToFloat(*v, place, std::string("\"") + key + "\"");
}

bool Bool(const json& node, const char* key, bool fallback, const std::string& place) {
    const json* v = Member(node, key);
    if (!v) return fallback;
    // 0 and 1 are numbers in JSON and are refused.
    if (!v->is_boolean()) Fail(place, std::string("\"") + key + "\" must be true or false");
    return v->get<bool>();
}

// An optional list; empty when absent.
const json& List(const json& node, const char* key, const std::string& place) {
    // Static because the function returns a reference: the empty list has to outlive the call. A
    // returned list that was present belongs to the document instead.
    static const json k_Empty = json::array();
    const json* v = Member(node, key);
    if (!v) return k_Empty;
    if (!v->is_array()) Fail(place, std::string("\"") + key + "\" must be a list");
    return *v;
}

// Called before any key is looked up. Looking up a key in a number or a list simply finds nothing,
// so without this check such an entry would be reported as lacking its keys, or pass with every
// default if it needs none.
void RequireObject(const json& node, const std::string& place) {
    if (!node.is_object()) Fail(place, "must be an object");
}

// Spellings are matched exactly, so "Float" is unknown. The error text in ReadParameter lists the
// same four words and has to change along with this table.
const std::map<std::string, AnimatorParameterType, std::less<>> k_ParameterTypes = {
    {"float", AnimatorParameterType::Float},
    {"int", AnimatorParameterType::Int},
    {"bool", AnimatorParameterType::Bool},
    {"trigger", AnimatorParameterType::Trigger},
};

// Matched exactly, capitals included: "if" is unknown. A new mode needs an entry here, a case in
// ModeFits and a mention in the error text of ReadCondition.
const std::map<std::string, AnimatorConditionMode, std::less<>> k_ConditionModes = {
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
};

// Ordering tests take both number types, but equality takes int alone, so Equals on a float
// parameter is refused at load. If and IfNot read a flag, which a bool or a trigger has.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    }
    // Reached only by a mode value that no case lists; such a mode fits nothing.
    return false;
}

// The map is created on first use, so a load during static initialization of another file still
// finds it constructed. std::less<> allows lookups by string_view without building a string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> s_cache;
    return s_cache;
}

}  // namespace

// Fills a controller from its document; throws AssetError at the first fault.
class AnimatorControllerReader {
public:
    // Keeps a reference, so the target must outlive the reader. It should be a fresh controller,
    // since entries are appended to whatever it already holds.
    explicit AnimatorControllerReader(AnimatorController& target) : m_c(target) {}

    // The order is fixed: states look up clips and parameters that must already be in the
    // controller. The document itself may list its keys in any order.
    void Read(const json& doc) {
        RequireObject(doc, "document");
        const json& params = List(doc, "parameters", "document");
        for (size_t i = 0; i < params.size(); ++i) ReadParameter(params[i], Index("", "parameters", i));
        const json& clips = List(doc, "clips", "document");
        for (size_t i = 0; i < clips.size(); ++i) ReadClip(clips[i], Index("", "clips", i));
        const json& layers = List(doc, "layers", "document");
        // Catches both a missing and an empty list, as List returns an empty one for a missing
        // key. Parameters and clips may be left out altogether.
        if (layers.empty()) Fail("document", "needs at least one entry in \"layers\"");
        for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], Index("", "layers", i));
    }

private:
    void ReadParameter(const json& node, const std::string& place) {
        RequireObject(node, place);
        AnimatorParameter p;
        p.name = String(node, "name", place);
        p.hash = AnimatorNameHash(p.name);
        const std::string type = String(node, "type", place);
        auto it = k_ParameterTypes.find(type);
        if (it == k_ParameterTypes.end()) Fail(place, "unknown type '" + type + "' (float, int, bool or trigger)");
        p.type = it->second;
        // Only the default that matches the type is read. A trigger takes none, and a "default"
        // given for it is ignored.
        if (p.type == AnimatorParameterType::Float) p.defaultFloat = Number(node, "default", 0, place);
        if (p.type == AnimatorParameterType::Bool) p.defaultBool = Bool(node, "default", false, place);
        if (p.type == AnimatorParameterType::Int) {
            const json* d = Member(node, "default");
            // The JSON spelling decides: 2 is whole, while 2.0 is stored as a floating-point
            // number and refused.
            if (d && !d->is_number_integer()) Fail(place, "\"default\" must be a whole number");
            if (d && !FitsInt(*d)) Fail(place, "\"default\" is out of range: " + d->dump());
            p.defaultInt = d ? d->get<int>() : 0;
        }
        // The index stored is the size before the push below, that is, the position the parameter
        // is about to take; the two steps must stay together. As the map is keyed by hash, two
        // different names with equal hashes would be refused too.
        if (!m_c.m_parameterByHash.emplace(p.hash, static_cast<int>(m_c.m_parameters.size())).second)
            Fail(place, "parameter name '" + p.name + "' is used twice");
        m_c.m_parameters.push_back(std::move(p));
    }

    void ReadClip(const json& node, const std::string& place) {
        RequireObject(node, place);
        AnimationClip clip;
        clip.name = String(node, "name", place);
        // Clips are looked up by name, so a second one of the same name could never be reached.
        if (m_c.FindClip(clip.name)) Fail(place, "clip name '" + clip.name + "' is used twice");
        clip.frameRate = Number(node, "frameRate", clip.frameRate, place);
        // The rate is a divisor in the length computed below, so zero must not get past this
        // point.
        if (clip.frameRate <= 0) Fail(place, "\"frameRate\" must be above 0");
        const json& frames = List(node, "frames", place);
        for (size_t i = 0; i < frames.size(); ++i) {
            if (!frames[i].is_string()) Fail(Index(place, "frames", i), "must be a sprite frame name");
            clip.frames.push_back(frames[i].get<std::string>());
        }
        // Without an explicit length a clip lasts as long as its frames: 6 frames at 12 per second
        // give 0.5 s. A clip without frames, such as one with curves only, gets 1 s. An explicit
        // "length" overrides both.
        const float fallback = clip.frames.empty() ? 1.0f : static_cast<float>(clip.frames.size()) / clip.frameRate;
        clip.length = Number(node, "length", fallback, place);
        // The animator divides by the clip length to advance normalized time, so it has to be
        // positive.
        if (clip.length <= 0) Fail(place, "\"length\" must be above 0 seconds");
        const json& events = List(node, "events", place);
        for (size_t i = 0; i < events.size(); ++i)
            clip.events.push_back(ReadEvent(events[i], Index(place, "events", i)));
        // Events may be listed in any order in the asset. The stable sort keeps the listed order
        // for equal times, so two events at 0.5 stay as written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        const json& curves = List(node, "curves", place);
        for (size_t i = 0; i < curves.size(); ++i)
            clip.curves.push_back(ReadCurve(curves[i], Index(place, "curves", i)));
        m_c.m_clips.push_back(std::move(clip));
    }

    static float NormalizedTime(const json& node, const char* key, const std::string& place) {
        const float t = Number(node, key, 0, place);
        // Both ends are allowed: 0 is the start of the clip and 1 its end. An absent key counts as
        // 0.
        if (t < 0 || t > 1) Fail(place, std::string("\"") + key + "\" must be a normalized time from 0 to 1");
        return t;
    }

    static AnimationEvent ReadEvent(const json& node, const std::string& place) {
        RequireObject(node, place);
        // The operation is kept as a name and not checked here, because an event does not say
        // which component type it is meant for; a curve does, and is checked below.
        return AnimationEvent{NormalizedTime(node, "time", place), String(node, "operation", place),
                              Number(node, "argument", 0, place)};
    }

    static AnimationCurve ReadCurve(const json& node, const std::string& place) {
        RequireObject(node, place);
        AnimationCurve curve;
        curve.component = String(node, "component", place);
        curve.field = String(node, "field", place);
        // The component type and its field are checked against the registry at load, so a type has
        // to be registered before a controller with a curve on it is loaded. Only the names are
        // kept in the curve.
        const TypeInfo* type = TypeRegistry::Find(curve.component);
        if (!type) Fail(place, "unknown component type '" + curve.component + "'");
        if (!type->FindField(curve.field)) Fail(place, curve.component + " has no field '" + curve.field + "'");
        const json& keys = List(node, "keys", place);
        if (keys.empty()) Fail(place, "needs at least one key");
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            // The order of the tests matters: an entry is known to be a list of exactly two before
            // its elements are indexed.
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                Fail(Index(place, "keys", i), "must be [normalized time, value]");
            const std::string keyPlace = Index(place, "keys", i);
            curve.keys.push_back({ToFloat(k[0], keyPlace, "the time"), ToFloat(k[1], keyPlace, "the value")});
        }
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const AnimationCurve::Key& a, const AnimationCurve::Key& b) { return a.time < b.time; });
        return curve;
    }

    // The layer is built in a local and joins the controller only once complete, so the name check
    // below compares with earlier layers only.
    void ReadLayer(const json& node, const std::string& place) {
        RequireObject(node, place);
        AnimatorLayer layer;
        layer.name = String(node, "name", place);
        for (const AnimatorLayer& other : m_c.m_layers)
            if (other.name == layer.name) Fail(place, "layer name '" + layer.name + "' is used twice");
        const json& states = List(node, "states", place);
        if (states.empty()) Fail(place, "needs at least one entry in \"states\"");
        // Names first, so that transitions can point at states further down the list.
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string statePlace = Index(place, "states", i);
            RequireObject(states[i], statePlace);
            AnimatorState s;
            s.name = String(states[i], "name", statePlace);
            // Gives a state its second name: "Climb" in layer "NoWeapon" becomes "NoWeapon.Climb".
            // Both are hashed so that either can be used to find it.
            s.fullPath = layer.name + "." + s.name;
            s.shortNameHash = AnimatorNameHash(s.name);
            s.fullPathHash = AnimatorNameHash(s.fullPath);
            // The search covers this layer alone, so two layers may each have an "Idle"; their
            // full paths differ.
            if (layer.FindState(s.shortNameHash) >= 0) Fail(statePlace, "state name '" + s.name + "' is used twice");
            layer.states.push_back(std::move(s));
        }
        // Second pass, which fills the states in place. The list must not grow from here on,
        // because ReadState holds a reference to one of its elements while transitions search the
        // same list.
        for (size_t i = 0; i < states.size(); ++i)
            ReadState(states[i], layer, layer.states[i], Index(place, "states", i));
        const json& any = List(node, "anyStateTransitions", place);
        for (size_t i = 0; i < any.size(); ++i)
            layer.anyStateTransitions.push_back(ReadTransition(any[i], layer, Index(place, "anyStateTransitions", i)));
        if (Member(node, "defaultState")) {
            const std::string name = String(node, "defaultState", place);
            // Accepts the short name or the full path. Without the key, the layer keeps the value
            // that defaultState was initialized with.
            layer.defaultState = layer.FindState(AnimatorNameHash(name));
            if (layer.defaultState < 0) Fail(place, "unknown default state '" + name + "'");
        }
        m_c.m_layers.push_back(std::move(layer));
    }

    int RequireClip(const json& node, const std::string& place) const {
        const std::string clip = String(node, "clip", place);
        const AnimationClip* found = m_c.FindClip(clip);
        if (!found) Fail(place, "unknown clip '" + clip + "'");
        // The pointer lies inside the clip list, so its distance from the start is the index. An
        // index is stored because it stays right when the list or its owner moves, which a pointer
        // would not.
        return static_cast<int>(found - m_c.m_clips.data());
    }

    void ReadClipsByParameter(const json& node, AnimatorState& s, const std::string& place) {
        RequireObject(node, place);
        const std::string param = String(node, "parameter", place);
        s.clipParameter = RequireParameter(param, place);
        const AnimatorParameterType type = m_c.m_parameters[s.clipParameter].type;
        // A clip is chosen by comparing a number with thresholds, so a bool or trigger is refused.
        // The parameter is stored as an index, like those of speed and conditions.
        if (type != AnimatorParameterType::Float && type != AnimatorParameterType::Int)
            Fail(place, "clip parameter '" + param + "' must be a float or int parameter");
        s.clipByMagnitude = Bool(node, "magnitude", false, place);
        const json& thresholds = List(node, "thresholds", place);
        if (thresholds.empty()) Fail(place, "needs at least one entry in \"thresholds\"");
        for (size_t i = 0; i < thresholds.size(); ++i) {
            const std::string entryPlace = Index(place, "thresholds", i);
            RequireObject(thresholds[i], entryPlace);
            // Checked separately because Number would quietly take its fallback of 0 for a missing
            // key.
            if (!Member(thresholds[i], "above")) Fail(entryPlace, "missing \"above\"");
            AnimatorClipThreshold t;
            t.above = Number(thresholds[i], "above", 0, entryPlace);
            t.clip = RequireClip(thresholds[i], entryPlace);
            // Strictly rising: 0.1 then 3 passes, 3 then 3 fails. The list is therefore sorted
            // without duplicates, and the asset's order is the final one. The first entry may have
            // any value, even a negative one.
            if (!s.clipThresholds.empty() && t.above <= s.clipThresholds.back().above)
                Fail(entryPlace, "thresholds must rise from one entry to the next");
            s.clipThresholds.push_back(t);
        }
    }

    // `s` is an element of `layer.states` whose names are already set; the rest is filled in here.
    // `layer` serves only to resolve the destinations of transitions.
    void ReadState(const json& node, const AnimatorLayer& layer, AnimatorState& s, const std::string& place) {
        // A state may have no clip, in which case the index keeps its initial value. "clip" and
        // "clipsByParameter" may both be present and are stored side by side.
        if (Member(node, "clip")) s.clip = RequireClip(node, place);
        if (const json* choice = Member(node, "clipsByParameter"))
            ReadClipsByParameter(*choice, s, place + ".clipsByParameter");
        s.speed = Number(node, "speed", 1, place);
        s.loop = Bool(node, "loop", true, place);
        if (Member(node, "speedParameter")) {
            const std::string param = String(node, "speedParameter", place);
            s.speedParameter = RequireParameter(param, place);
            if (m_c.m_parameters[s.speedParameter].type != AnimatorParameterType::Float)
                Fail(place, "speed parameter '" + param + "' must be a float parameter");
        }
        const json& behaviours = List(node, "behaviours", place);
        for (size_t i = 0; i < behaviours.size(); ++i) ReadBehaviour(behaviours[i], s, Index(place, "behaviours", i));
        const json& transitions = List(node, "transitions", place);
        for (size_t i = 0; i < transitions.size(); ++i)
            s.transitions.push_back(ReadTransition(transitions[i], layer, Index(place, "transitions", i)));
    }

    void ReadBehaviour(const json& node, AnimatorState& s, const std::string& place) {
        StateBehaviourSpec entry;
        // The short form, a bare type name, means the same as an object holding only "type": both
        // end up with an empty settings object, so the settings pointer is never null.
        if (node.is_string()) {
            entry.type = node.get<std::string>();
            entry.settings = std::make_shared<const json>(json::object());
        } else {
            RequireObject(node, place);
            entry.type = String(node, "type", place);
            // Works on a copy, as the document is read-only. "type" is removed so that only the
            // callback's own settings remain; their contents are not checked here but when the
            // animator configures the callback.
            json settings = node;
            settings.erase("type");
            entry.settings = std::make_shared<const json>(std::move(settings));
        }
        // Callback types must be registered before the controller is loaded. One that is unknown
        // at that moment is dropped from this controller for good, and registering it later does
        // not bring it back while the controller stays cached.
        if (!StateMachineBehaviourRegistry::Contains(entry.type)) {
            Debug::LogWarning(m_c.m_source + ": " + place + ": unknown state callback type '" + entry.type +
                              "'; the state plays without it");
            return;
        }
        s.behaviours.push_back(std::move(entry));
    }

    AnimatorTransition ReadTransition(const json& node, const AnimatorLayer& layer, const std::string& place) {
        RequireObject(node, place);
        AnimatorTransition t;
        const std::string to = String(node, "to", place);
        // Destinations are looked up in the transition's own layer only, by short name or full
        // path. All states are already named by now, so a state can lead to a later one or to
        // itself.
        t.destination = layer.FindState(AnimatorNameHash(to));
        if (t.destination < 0) Fail(place, "unknown state '" + to + "'");
        t.hasExitTime = Bool(node, "hasExitTime", false, place);
        t.exitTime = Number(node, "exitTime", t.exitTime, place);
        // There is no upper limit. The animator's normalized times are not wrapped, so an exit
        // time of 2.5 means halfway through the third pass of a looping state.
        if (t.exitTime < 0) Fail(place, "\"exitTime\" must not be negative");
        t.duration = Number(node, "duration", 0, place);
        if (t.duration < 0) Fail(place, "\"duration\" must not be negative");
        t.canTransitionToSelf = Bool(node, "canTransitionToSelf", false, place);
        const json& conditions = List(node, "conditions", place);
        for (size_t i = 0; i < conditions.size(); ++i)
            t.conditions.push_back(ReadCondition(conditions[i], Index(place, "conditions", i)));
        // An exit time alone is enough, and so is a condition alone.
        if (t.conditions.empty() && !t.hasExitTime)
            Fail(place, "needs a condition or an exit time, or it would fire at once, every update");
        return t;
    }

    AnimatorCondition ReadCondition(const json& node, const std::string& place) {
        RequireObject(node, place);
        AnimatorCondition c;
        const std::string param = String(node, "parameter", place);
        c.parameter = RequireParameter(param, place);
        const std::string mode = String(node, "mode", place);
        auto it = k_ConditionModes.find(mode);
        if (it == k_ConditionModes.end())
            Fail(place, "unknown mode '" + mode + "' (Greater, Less, Equals, NotEqual, If or IfNot)");
        c.mode = it->second;
        // Checked once at load, so the stored condition always pairs a mode with a type it can be
        // tested against.
        if (!ModeFits(c.mode, m_c.m_parameters[c.parameter].type))
            Fail(place, "mode " + mode + " does not apply to the parameter '" + param + "'");
        // Read for every mode, though only the number modes need it; it is 0 when left out.
        c.threshold = Number(node, "threshold", 0, place);
        return c;
    }

    int RequireParameter(const std::string& name, const std::string& place) const {
        const int index = m_c.FindParameter(AnimatorNameHash(name));
        if (index < 0) Fail(place, "unknown parameter '" + name + "'");
        return index;
    }

    AnimatorController& m_c;
};

// Tries the short name and the full path of each state in list order and returns the first match,
// or -1. The reader uses it while the layer is still being built, so it must cope with a partly
// filled list.
int AnimatorLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// Yields the position in the parameter list, or -1 when no parameter has this hash.
int AnimatorController::FindParameter(int hash) const {
    auto it = m_parameterByHash.find(hash);
    return it == m_parameterByHash.end() ? -1 : it->second;
}

// A linear search. The pointer goes straight into the clip list and stays valid only until the
// list grows, so during reading it has to be used at once.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : m_clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

float AnimatorController::ClipLength(int clip) const {
    // A negative index stands for a state without a clip and counts as 1 s, the same length as a
    // clip without frames. Any other index must be valid; it is not checked.
    return clip >= 0 ? m_clips[static_cast<size_t>(clip)].length : 1.0f;
}

// Builds a controller without touching the cache. `source` only labels log messages. Null means
// that an error has been logged.
std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view name, std::string_view jsonText,
                                                                       std::string_view source) {
    auto controller = std::make_shared<AnimatorController>(std::string(name), std::string(source));
    // Copying a value recurses once per level of nesting (a state callback's settings are
    // copied), so a document nested without end would overflow the stack; no asset needs more.
    const auto limitDepth = [](int depth, json::parse_event_t, json&) {
        // The parser calls this as it goes, so the exception ends the parse before a deeper tree
        // is built. It passes through json::parse unchanged and reaches the AssetError handler
        // below.
        if (depth > k_MaxDepth) Fail("document", "nested deeper than " + std::to_string(k_MaxDepth) + " levels");
        return true;
    };
    json doc;
    try {
        doc = json::parse(jsonText, limitDepth);
    } catch (const AssetError& e) {
        Debug::LogError(std::string(source) + ": " + e.place + ": " + e.message);
        return nullptr;
    } catch (const json::exception& e) {  // syntax, and numbers beyond any double (1e400)
        Debug::LogError(std::string(source) + ": malformed JSON: " + e.what());
        return nullptr;
    }
    // A separate try block, so that faults in the content are not reported as malformed JSON. On
    // failure the partly filled controller is released on return.
    try {
        AnimatorControllerReader(*controller).Read(doc);
    } catch (const AssetError& e) {
        Debug::LogError(std::string(source) + ": " + e.place + ": " + e.message);
        return nullptr;
    } catch (const json::exception& e) {  // a value of a type the reader did not check for
        Debug::LogError(std::string(source) + ": " + e.what());
        return nullptr;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    auto& cache = Cache();
    // A hit returns the same shared object to every caller, which is why controllers are handed
    // out as const.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // The resource name has no extension; ".json" is added below only for the messages.
    const std::string resource = "animators/" + std::string(name);
    auto text = Resources::LoadText(resource);
    if (!text) return nullptr;
    auto controller = FromText(name, *text, resource + ".json");
    // Only successes are kept. After a failure the next call reads the text again, so a corrected
    // asset can load without clearing the cache.
    if (controller) cache.emplace(std::string(name), controller);
    return controller;
}

// Releases only the cache's own references: an animator that still holds a controller keeps it
// alive, and the next Load of that name reads the text anew into a separate object.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace folio
