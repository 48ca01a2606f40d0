#pragma once
// A checked, ready-to-run animator controller, immutable and shared by every Animator that plays it.
// Thread-safe to share once created.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AnimatorControllerDesc.h"

namespace engine {

/// A controller description with its names resolved to indices.
class AnimatorController {
public:
    /// The identifier of a parameter or state name (32-bit FNV-1a); Animator::StringToHash is the same.
    static int StringToHash(std::string_view name);

    /// Checks and compiles `desc`. Throws std::invalid_argument naming the mistake: no states, duplicate
    /// or missing names, a condition that does not fit its parameter's type, a transition with neither
    /// conditions nor exit time, keys out of order, negative speeds or durations.
    static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDesc desc);
    /// ParseAnimatorController then Create.
    static std::shared_ptr<const AnimatorController> FromJson(std::string_view json);

    const AnimatorControllerDesc& Desc() const { return desc; }
    /// Index of the state called `name`, or -1.
    int FindState(std::string_view name) const;
    /// Index of the state whose name hashes to `hash`, or -1.
    int FindStateByHash(int hash) const;
    /// Index of the parameter whose name hashes to `hash`, or -1.
    int FindParameter(int hash) const;
    int DefaultState() const { return defaultState; }

    /// Every object path some state animates, in first-use order; poses are indexed alike.
    const std::vector<std::string>& BindingPaths() const { return bindingPaths; }
    /// Channel bits (1 position, 2 rotation, 4 scale) some state animates, per binding.
    const std::vector<std::uint8_t>& BindingChannels() const { return bindingChannels; }

    /// Compiled form, used by AnimatorStateMachine.
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  ///< state index, -1 for any state
        int to;
        std::vector<Condition> conditions;
        float duration;
        float exitTime;  ///< negative: none
        bool canTransitionToSelf;
    };
    struct Track {
        int binding;
        TrackProperty property;
        const AnimationTrack* source;
    };
    struct State {
        std::vector<Track> tracks;
        std::vector<int> transitions;  ///< indices into Transitions(), in order
        float length;                  ///< seconds used for normalized time (1 for a clip without keys)
    };
    const std::vector<State>& States() const { return states; }
    const std::vector<Transition>& Transitions() const { return transitions; }
    /// Indices of the any-state transitions, in order.
    const std::vector<int>& AnyStateTransitions() const { return anyState; }

private:
    explicit AnimatorController(AnimatorControllerDesc desc);

    AnimatorControllerDesc desc;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyState;
    std::vector<std::string> bindingPaths;
    std::vector<std::uint8_t> bindingChannels;
    std::unordered_map<int, int> stateByHash;
    std::unordered_map<int, int> parameterByHash;
};

}  // namespace engine
