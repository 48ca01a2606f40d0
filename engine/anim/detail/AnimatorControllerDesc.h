#pragma once
// The description of an animator controller: parameters, states each playing a clip, and transitions
// between them. Read from JSON:
//
//   { "parameters": [ { "name": "WakeUp", "type": "Trigger" }, { "name": "Location", "type": "Int" } ],
//     "defaultState": "Asleep",
//     "states": [ { "name": "Asleep", "speed": 1,
//                   "clip": { "loop": true, "length": 3,
//                             "tracks": [ { "path": "Rig/Body", "property": "scale",
//                                           "keys": [ { "time": 0, "value": [1, 1, 1], "ease": "InOutSine" }
//                                           ] } ],
//                             "events": [ { "time": 0.5, "name": "Snore" } ] } } ],
//     "transitions": [ { "from": "AnyState", "to": "Asleep", "duration": 0.25, "exitTime": 0.9,
//                        "conditions": [ { "parameter": "Location", "mode": "Equals", "value": 2 } ] } ] }
//
// Parameter types: "Float", "Int", "Bool", "Trigger" (with an optional "default"). Condition modes: "If"
// and "IfNot" (bools; "If" for triggers), "Greater" and "Less" (ints and floats), "Equals" and "NotEqual"
// (ints). Properties: "position", "rotation" (Euler degrees), "scale". Keys starting with "_" are comments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "AnimationClip.h"

namespace engine {

/// The `from` of transitions that may leave any state.
inline constexpr std::string_view AnyStateName = "AnyState";

/// A parameter's type.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// One parameter and its starting value.
struct AnimatorParameterDesc {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  ///< ints are truncated, bools and triggers are set when non-zero
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One condition of a transition; all of a transition's conditions must hold.
struct AnimatorConditionDesc {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;  ///< "value" in JSON
};

/// A transition from a state (or AnyStateName) to a state.
struct AnimatorTransitionDesc {
    std::string from;
    std::string to;
    std::vector<AnimatorConditionDesc> conditions;
    /// Seconds of cross-fade.
    float duration = 0.25f;
    /// When set, the transition waits until the source state's normalized time reaches it (for looping
    /// clips below 1: the next time each loop passes that point).
    std::optional<float> exitTime;
    /// Any-state transitions only: whether they may restart the state they lead to.
    bool canTransitionToSelf = false;
};

/// One state.
struct AnimatorStateDesc {
    std::string name;
    AnimationClip clip;
    /// Playback rate, 0 or more.
    float speed = 1.0f;
};

/// The whole controller.
struct AnimatorControllerDesc {
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorStateDesc> states;
    /// The state entered first; empty: the first state.
    std::string defaultState;
    /// Checked in this order, any-state transitions before those of the state itself.
    std::vector<AnimatorTransitionDesc> transitions;
};

/// Reads the JSON layout above with the content reader's rule: an unknown key, a missing required one or a
/// value of the wrong kind throws engine::ResourceError naming `source` and the JSON pointer; malformed
/// JSON throws std::invalid_argument.
AnimatorControllerDesc ParseAnimatorController(std::string_view json);
/// The same, from parsed JSON (as Resources::LoadJson gives it) of the file `source`.
AnimatorControllerDesc ParseAnimatorController(const nlohmann::ordered_json& json,
                                               std::string source = "animator controller");

}  // namespace engine
