/*
 * Turns an animator description into a read-only controller that playback can use by index instead
 * of by name. Both factories end in the constructor, which checks the parameters, then the states
 * with their clips, then the default state and finally the transitions, and throws
 * std::invalid_argument at the first fault. That order matters, because transitions are resolved
 * through the hash maps filled by the earlier steps. The finished object keeps the description
 * beside the compiled arrays, and a state has the same index in both.
 */
#include "engine/anim/detail/AnimatorController.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("animator controller: " + what);
}

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string_view ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Equals and NotEqual are refused for Float because the state machine compares them as truncated
// whole numbers, where 0.2 and 0.7 would count as equal. A Trigger accepts If alone, so a
// transition can wait for one to be set but not for its absence.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::If;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Int:
            return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    }
    return false;
}

// One bit per property, so the channels of a binding can be joined with OR: position and scale
// together give 1 | 4 = 5.
uint8_t ChannelBit(TrackProperty property) {
    switch (property) {
        case TrackProperty::Position:
            return 1;
        case TrackProperty::Rotation:
            return 2;
        case TrackProperty::Scale:
            return 4;
    }
    return 0;
}

}  // namespace

// 32-bit FNV-1a over the bytes of the name. The unsigned char keeps bytes above 127 from being
// sign-extended, and the multiplication wraps modulo 2^32. An id may well be negative, so its sign
// says nothing about whether the name exists.
int AnimatorController::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDesc desc) {
    return std::shared_ptr<const AnimatorController>(new AnimatorController(std::move(desc)));
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view json) {
    return Create(ParseAnimatorController(json));
}

AnimatorController::AnimatorController(AnimatorControllerDesc description) : desc(std::move(description)) {
    // Parameters.
    for (size_t i = 0; i < desc.parameters.size(); ++i) {
        const AnimatorParameterDesc& p = desc.parameters[i];
        if (p.name.empty()) Fail("parameter " + std::to_string(i) + " has no name");
        if (!Finite(p.defaultValue)) Fail("parameter \"" + p.name + "\" has a non-finite default");
        const int hash = StringToHash(p.name);
        // Lookups at run time go by hash alone, so two names with one hash could not be told
        // apart. The collision is an error here, with its own message to set it apart from a plain
        // duplicate.
        if (auto it = parameterByHash.find(hash); it != parameterByHash.end()) {
            const std::string& other = desc.parameters[static_cast<size_t>(it->second)].name;
            Fail(other == p.name ? "two parameters are called \"" + p.name + "\""
                                 : "parameters \"" + other + "\" and \"" + p.name + "\" have the same hash");
        }
        parameterByHash.emplace(hash, static_cast<int>(i));
    }

    // States and their clips.
    if (desc.states.empty()) Fail("it has no states");
    for (size_t i = 0; i < desc.states.size(); ++i) {
        const AnimatorStateDesc& s = desc.states[i];
        const std::string where = "state \"" + s.name + "\"";
        if (s.name.empty()) Fail("state " + std::to_string(i) + " has no name");
        if (s.name == AnyStateName) Fail("\"" + s.name + "\" is reserved for any-state transitions");
        // The negated comparison also rejects NaN, for which >= is false.
        if (!(s.speed >= 0.0f) || !Finite(s.speed)) Fail(where + " has a negative or non-finite speed");
        const int hash = StringToHash(s.name);
        if (auto it = stateByHash.find(hash); it != stateByHash.end()) {
            const std::string& other = desc.states[static_cast<size_t>(it->second)].name;
            Fail(other == s.name ? "two states are called \"" + s.name + "\""
                                 : "states \"" + other + "\" and \"" + s.name + "\" have the same hash");
        }
        stateByHash.emplace(hash, static_cast<int>(i));

        State state;
        if (!Finite(s.clip.length)) Fail(where + " has a non-finite clip length");
        const float length = s.clip.Length();
        // The state machine divides by this length to get normalized time, so a clip without a
        // length counts as 1 second: after 2.5 seconds at speed 1 such a state stands at 2.5.
        state.length = length > 0.0f ? length : 1.0f;
        for (const AnimationTrack& track : s.clip.tracks) {
            const std::string trackWhere = where + ", track \"" + track.path + "\"";
            if (track.keys.empty()) Fail(trackWhere + " has no keys");
            for (size_t k = 0; k < track.keys.size(); ++k) {
                const Keyframe& key = track.keys[k];
                if (!Finite(key.time) || key.time < 0.0f || !Finite(key.value)) {
                    Fail(trackWhere + ", key " + std::to_string(k) +
                         " has a negative or non-finite time or value");
                }
                if (k > 0 && key.time < track.keys[k - 1].time) {
                    Fail(trackWhere + ", key " + std::to_string(k) + " comes before the key ahead of it");
                }
            }
            // Bindings are shared by all states: a path gets its index at its first appearance,
            // and a later track with the same path reuses it. Two states that move the same object
            // therefore write the same pose slot, which lets a fade blend them index by index.
            int binding = -1;
            for (size_t b = 0; b < bindingPaths.size(); ++b) {
                if (bindingPaths[b] == track.path) binding = static_cast<int>(b);
            }
            if (binding < 0) {
                binding = static_cast<int>(bindingPaths.size());
                bindingPaths.push_back(track.path);
                bindingChannels.push_back(0);
            }
            for (const Track& other : state.tracks) {
                if (other.binding == binding && other.property == track.property) {
                    Fail(trackWhere + " animates the same property twice");
                }
            }
            bindingChannels[static_cast<size_t>(binding)] |= ChannelBit(track.property);
            // The track points into desc, so the states and clips in it must not change once
            // compiled, and a copied controller would still point at the keys of the one it came
            // from.
            state.tracks.push_back({binding, track.property, &track});
        }
        for (const AnimationEventDesc& e : s.clip.events) {
            if (e.name.empty()) Fail(where + " has an event without a name");
            if (!(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f)) {
                Fail(where + ", event \"" + e.name + "\" lies outside 0..1 of the clip");
            }
        }
        states.push_back(std::move(state));
    }
    if (!desc.defaultState.empty()) {
        defaultState = FindState(desc.defaultState);
        if (defaultState < 0) Fail("the default state \"" + desc.defaultState + "\" does not exist");
    }

    // Transitions.
    for (size_t i = 0; i < desc.transitions.size(); ++i) {
        const AnimatorTransitionDesc& t = desc.transitions[i];
        const std::string where = "transition " + t.from + " -> " + t.to;
        Transition compiled;
        // -1 stands for any state here, which is why the check below looks at the name again to
        // tell it from a failed lookup, also -1.
        compiled.from = t.from == AnyStateName ? -1 : FindState(t.from);
        if (compiled.from < 0 && t.from != AnyStateName)
            Fail(where + " leaves the missing state \"" + t.from + "\"");
        compiled.to = FindState(t.to);
        if (compiled.to < 0) Fail(where + " leads to the missing state \"" + t.to + "\"");
        if (!(t.duration >= 0.0f) || !Finite(t.duration))
            Fail(where + " has a negative or non-finite duration");
        compiled.duration = t.duration;
        // A negative exit time means none, and ExitTimeReached lets it pass at once. The check
        // below refuses negative input so that it cannot be mistaken for this marker.
        compiled.exitTime = -1.0f;
        if (t.exitTime) {
            if (!(*t.exitTime >= 0.0f) || !Finite(*t.exitTime)) Fail(where + " has a negative exit time");
            compiled.exitTime = *t.exitTime;
        }
        if (t.conditions.empty() && !t.exitTime) {
            Fail(where + " has neither conditions nor an exit time, so it would fire at every update");
        }
        compiled.canTransitionToSelf = t.canTransitionToSelf;
        for (const AnimatorConditionDesc& c : t.conditions) {
            const int parameter = FindParameter(StringToHash(c.parameter));
            if (parameter < 0 || desc.parameters[static_cast<size_t>(parameter)].name != c.parameter) {
                Fail(where + " tests the missing parameter \"" + c.parameter + "\"");
            }
            const AnimatorParameterType type = desc.parameters[static_cast<size_t>(parameter)].type;
            if (!ModeFits(type, c.mode)) {
                Fail(where + ": the condition on \"" + c.parameter + "\" does not fit its type " +
                     std::string(ParameterTypeName(type)));
            }
            if (!Finite(c.threshold))
                Fail(where + ": the condition on \"" + c.parameter + "\" has no finite value");
            compiled.conditions.push_back({parameter, c.mode, c.threshold});
        }
        // Transitions are listed by index in the order of the description, and Update takes the
        // first that can fire, so within each list their order is their priority.
        const int index = static_cast<int>(transitions.size());
        if (compiled.from < 0) {
            anyState.push_back(index);
        } else {
            states[static_cast<size_t>(compiled.from)].transitions.push_back(index);
        }
        transitions.push_back(std::move(compiled));
    }
}

// Returns -1 for an unknown name, even one whose hash matches a state; FindStateByHash has no name
// to compare and would return that state.
int AnimatorController::FindState(std::string_view name) const {
    const int index = FindStateByHash(StringToHash(name));
    return index >= 0 && desc.states[static_cast<size_t>(index)].name == name ? index : -1;
}

int AnimatorController::FindStateByHash(int hash) const {
    auto it = stateByHash.find(hash);
    return it == stateByHash.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(int hash) const {
    auto it = parameterByHash.find(hash);
    return it == parameterByHash.end() ? -1 : it->second;
}

}  // namespace engine
