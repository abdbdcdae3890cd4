#pragma once
// Animator controller assets: the parameters, clips and per-layer state machines that an
// Animator plays. Assets are JSON files under animators/ in the asset root, loaded by name and
// shared (read-only) by every animator that uses them:
//
// {
//   "parameters": [ {"name": "Speed", "type": "float", "default": 0},      // float|int|bool|trigger
//                   {"name": "Jump", "type": "trigger"} ],
//   "clips": [ {"name": "Run", "frameRate": 12, "frames": ["run_0", "run_1"],
//               "length": 0.5,                          // seconds; default frames / frameRate, or 1
//               "events": [ {"time": 0.5, "operation": "PlayFootstep", "argument": 0} ],
//               "curves": [ {"component": "Door", "field": "openness",
//                            "keys": [[0, 0], [1, 1]]} ]} ],       // [normalized time, value]
//   "layers": [ {"name": "NoWeapon", "defaultState": "Idle",       // default: the first state
//     "states": [ {"name": "Idle", "clip": "Idle",                  // no clip: an empty 1 s state
//                  "speed": 1, "speedParameter": "Multiplier",      // float parameter; < 0 reverses
//                  "loop": true,                                    // default true
//                  "clipsByParameter": {"parameter": "Speed",       // float or int parameter
//                                       "magnitude": true,          // its absolute value; default false
//                                       "thresholds": [ {"above": 0.1, "clip": "Run"} ]},
//                  "behaviours": ["LocomotionSMB", {"type": "Spawner", "at": 0.5}],
//                  "transitions": [ {"to": "Run", "hasExitTime": false, "exitTime": 1,
//                                    "duration": 0.1,               // seconds of animator time
//                                    "conditions": [ {"parameter": "Speed", "mode": "Greater",
//                                                     "threshold": 0.1} ]} ]} ],
//     "anyStateTransitions": [ {"to": "Hurt", "canTransitionToSelf": false,
//                               "conditions": [ {"parameter": "Hurt", "mode": "If"} ]} ]} ]
// }
//
// A state with "clipsByParameter" plays, at every moment, the clip of the last threshold that
// the parameter is above ("thresholds" ascending), and its "clip" below them all. Changing clips
// is no transition: the state stays current, its normalized time runs on, no callback hears of
// it. So one state can show a figure standing and running while its callbacks run unbroken.
//
// Condition modes: Greater and Less (float or int parameter against the threshold), Equals and
// NotEqual (int parameter), If and IfNot (bool or trigger parameter). A transition needs at
// least one condition or an exit time. Every name must be unique in its scope (parameters and
// clips in the controller, states in their layer, layers in the controller).
//
// A malformed asset is refused as a whole with one logged error naming the file and the place
// ("animators/Juno.json: layers[0].states[3].transitions[1]: unknown state 'Rnu'"). A state
// callback type that is not registered only logs a warning; the state plays without it.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folio {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // bool parameters; triggers always start unset
};

enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = 0;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalized time of the source state. Below 1 on a looping state it is reached once per
    // loop (at each whole number + exitTime); otherwise it holds from the moment it is reached.
    float exitTime = 1;
    float duration = 0;                // seconds of animator time; both states play meanwhile
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A state callback to create for each animator: a registered StateMachineBehaviour type and the
// asset's other keys of its entry, which the behaviour reads in Configure.
struct StateBehaviourSpec {
    std::string type;
    std::shared_ptr<const nlohmann::json> settings;  // an object, possibly empty
};

// A clip that a state plays while its clip parameter is above `above`.
struct AnimatorClipThreshold {
    float above = 0;
    int clip = -1;  // index into AnimatorController::clips()
};

struct AnimatorState {
    std::string name;
    std::string fullPath;  // "Layer.State"
    int shortNameHash = 0;
    int fullPathHash = 0;
    int clip = -1;  // index into AnimatorController::clips(), -1 for an empty state
    // Clips chosen by a parameter instead of `clip`, which then plays below every threshold.
    int clipParameter = -1;  // index of a float or int parameter, -1 for none
    bool clipByMagnitude = false;
    std::vector<AnimatorClipThreshold> clipThresholds;  // ascending
    float speed = 1;
    int speedParameter = -1;  // index of a float parameter, -1 for none
    bool loop = true;
    std::vector<StateBehaviourSpec> behaviours;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    // Index of the state whose short name hash or full path hash is `hash`; -1 when none.
    int FindState(int hash) const;
};

class AnimatorController {
public:
    // The parsed asset animators/NAME.json, cached by name; null (with one logged error naming
    // the file and the fault) when it is missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    // A controller from JSON text (tests, generated content); `source` names it in messages.
    // Not cached.
    static std::shared_ptr<const AnimatorController> FromText(std::string_view name, std::string_view jsonText,
                                                              std::string_view source);
    // Forgets cached controllers (after the asset root changes). Animators keep theirs.
    static void ClearCache();

    const std::string& name() const { return m_name; }
    const std::string& source() const { return m_source; }
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimationClip>& clips() const { return m_clips; }
    const std::vector<AnimatorLayer>& layers() const { return m_layers; }

    // Index of the parameter with this name hash; -1 when none.
    int FindParameter(int hash) const;
    // The first clip with this name; null when none.
    const AnimationClip* FindClip(std::string_view name) const;
    // Length in seconds of a state's clip `clip` (1 for none, an empty state).
    float ClipLength(int clip) const;

    AnimatorController(std::string name, std::string source) : m_name(std::move(name)), m_source(std::move(source)) {}

private:
    friend class AnimatorControllerReader;

    std::string m_name, m_source;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimationClip> m_clips;
    std::vector<AnimatorLayer> m_layers;
    std::unordered_map<int, int> m_parameterByHash;
};

}  // namespace folio
