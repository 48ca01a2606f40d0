/*
 * Runs a controller: holds parameter values, moves through the states over time and computes one
 * local pose per binding. Update goes through fixed steps: advance what is playing and collect its
 * events, finish a fade that has run out, start at most one transition, then evaluate the pose.
 * Outside a fade only current plays; during one, next is the state being entered and current, or a
 * snapshot of the pose, is what it fades from. Play, CrossFade and SetRestPose evaluate the pose
 * too, while the parameter setters just store a value for the next Update to test.
 */
#include "engine/anim/detail/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// More loops than this within one update fire their events only once each: a stall must not turn into a
// burst of thousands of callbacks.
constexpr int MaxEventLoopsPerUpdate = 4;

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controllerIn)
    : controller(std::move(controllerIn)) {
    if (!controller) throw std::invalid_argument("AnimatorStateMachine needs a controller");
    for (const AnimatorParameterDesc& p : controller->Desc().parameters) {
        // Values are handled as double, which holds every 32-bit int exactly. Int defaults drop
        // their fraction (2.7 becomes 2, -2.7 becomes -2), and any non-zero default makes a Bool
        // true or a Trigger set from the start.
        double value = p.defaultValue;
        if (p.type == AnimatorParameterType::Int) value = std::trunc(value);
        if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) {
            value = value != 0.0 ? 1.0 : 0.0;
        }
        values.push_back(value);
    }
    const size_t bindings = controller->BindingPaths().size();
    rest.assign(bindings, AnimatedPose{});
    pose.assign(bindings, AnimatedPose{});
    scratch.assign(bindings, AnimatedPose{});
    current.state = controller->DefaultState();
    EvaluatePose();
}

// Parameters ----------------------------------------------------------------------------------------------

namespace {

// Gives the index of the parameter, or -1 when the id is unknown or its type is not among those
// allowed; the setters answer false and the getters nullopt in both cases.
int Typed(const AnimatorController& c, int id, std::initializer_list<AnimatorParameterType> types) {
    const int index = c.FindParameter(id);
    if (index < 0) return -1;
    const AnimatorParameterType type = c.Desc().parameters[static_cast<size_t>(index)].type;
    for (AnimatorParameterType t : types) {
        if (t == type) return index;
    }
    return -1;
}

}  // namespace

bool AnimatorStateMachine::SetFloat(int id, float value) {
    const int i = Typed(*controller, id, {AnimatorParameterType::Float});
    // A NaN stored here would make Greater and Less fail silently from then on, so the old value
    // is kept.
    if (i < 0 || !std::isfinite(value)) return false;
    values[static_cast<size_t>(i)] = value;
    return true;
}

bool AnimatorStateMachine::SetInteger(int id, int value) {
    const int i = Typed(*controller, id, {AnimatorParameterType::Int});
    if (i < 0) return false;
    values[static_cast<size_t>(i)] = value;
    return true;
}

bool AnimatorStateMachine::SetBool(int id, bool value) {
    const int i = Typed(*controller, id, {AnimatorParameterType::Bool});
    if (i < 0) return false;
    values[static_cast<size_t>(i)] = value ? 1.0 : 0.0;
    return true;
}

bool AnimatorStateMachine::SetTrigger(int id) {
    const int i = Typed(*controller, id, {AnimatorParameterType::Trigger});
    if (i < 0) return false;
    values[static_cast<size_t>(i)] = 1.0;
    return true;
}

bool AnimatorStateMachine::ResetTrigger(int id) {
    const int i = Typed(*controller, id, {AnimatorParameterType::Trigger});
    if (i < 0) return false;
    values[static_cast<size_t>(i)] = 0.0;
    return true;
}

std::optional<float> AnimatorStateMachine::GetFloat(int id) const {
    const int i = Typed(*controller, id, {AnimatorParameterType::Float});
    if (i < 0) return std::nullopt;
    return static_cast<float>(values[static_cast<size_t>(i)]);
}

std::optional<int> AnimatorStateMachine::GetInteger(int id) const {
    const int i = Typed(*controller, id, {AnimatorParameterType::Int});
    if (i < 0) return std::nullopt;
    return static_cast<int>(values[static_cast<size_t>(i)]);
}

std::optional<bool> AnimatorStateMachine::GetBool(int id) const {
    const int i = Typed(*controller, id, {AnimatorParameterType::Bool, AnimatorParameterType::Trigger});
    if (i < 0) return std::nullopt;
    return values[static_cast<size_t>(i)] != 0.0;
}

// Playback ------------------------------------------------------------------------------------------------

void AnimatorStateMachine::Play(int state, float normalizedTime) {
    if (state < 0 || static_cast<size_t>(state) >= controller->States().size()) {
        throw std::out_of_range("AnimatorStateMachine::Play: no state " + std::to_string(state));
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    // The last field marks the state as already advanced when it starts past 0. Events exactly at
    // the start point then stay silent: Play at 0.5 skips an event at 0.5, while Play at 0 lets
    // one at 0 fire on the first advance.
    current = {state, normalizedTime * controller->States()[static_cast<size_t>(state)].length,
               normalizedTime, normalizedTime > 0.0f};
    fading = false;
    fadeFromSnapshot = false;
    EvaluatePose();
}

void AnimatorStateMachine::CrossFade(int state, float seconds) {
    if (state < 0 || static_cast<size_t>(state) >= controller->States().size()) {
        throw std::out_of_range("AnimatorStateMachine::CrossFade: no state " + std::to_string(state));
    }
    StartTransition(state, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
    EvaluatePose();
}

// Loops are not wrapped off: 5 seconds into a state of length 2 gives 2.5, the middle of the third
// loop.
float AnimatorStateMachine::Normalized(const Playing& p) const {
    return p.seconds / controller->States()[static_cast<size_t>(p.state)].length;
}

float AnimatorStateMachine::NormalizedTime() const {
    return Normalized(current);
}

float AnimatorStateMachine::TransitionProgress() const {
    if (!fading) return 0.0f;
    return fadeDuration > 0.0f ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

// An index without a binding throws std::out_of_range through at().
void AnimatorStateMachine::SetRestPose(size_t binding, const AnimatedPose& value) {
    rest.at(binding) = value;
    EvaluatePose();
}

void AnimatorStateMachine::Advance(Playing& p, float seconds, bool collectEvents) {
    const AnimatorStateDesc& desc = controller->Desc().states[static_cast<size_t>(p.state)];
    const float before = Normalized(p);
    const bool fresh = !p.advanced;
    p.seconds += seconds * desc.speed;
    p.previousNormalized = before;
    p.advanced = p.advanced || seconds > 0.0f;
    const float after = Normalized(p);
    if (!collectEvents || !(after > before) || desc.clip.events.empty()) return;

    // An event at normalized point e fires when the advance passes it, (before, after], in every loop passed
    // for looping clips; a state's very first advance includes its start, so events at 0 fire on entry.
    const int firstLoop = desc.clip.loop ? static_cast<int>(std::floor(before)) : 0;
    int lastLoop = desc.clip.loop ? static_cast<int>(std::floor(after)) : 0;
    // For a looping clip going from 0.9 to 2.1, loops 0 to 2 are searched and an event at 0.5
    // fires once, at 1.5. The cap lets at most five loops be searched, so events of any further
    // loops in the same update are dropped.
    lastLoop = std::min(lastLoop, firstLoop + MaxEventLoopsPerUpdate);
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const AnimationEventDesc& e : desc.clip.events) {
            const float at = static_cast<float>(loop) + e.normalizedTime;
            if ((at > before || (fresh && at == before)) && at <= after) fired.push_back(e.name);
        }
    }
}

bool AnimatorStateMachine::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const AnimatorController::Condition& c : t.conditions) {
        const double v = values[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v != 0.0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = v == 0.0;
                break;
            case AnimatorConditionMode::Greater:
                holds = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = static_cast<long long>(v) == static_cast<long long>(std::trunc(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = static_cast<long long>(v) != static_cast<long long>(std::trunc(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool AnimatorStateMachine::ExitTimeReached(const AnimatorController::Transition& t,
                                           const Playing& source) const {
    if (t.exitTime < 0.0f) return true;
    const float now = Normalized(source);
    const bool loops = controller->Desc().states[static_cast<size_t>(source.state)].clip.loop;
    // A clip that does not loop, or an exit after one or more full loops, stays open once its time
    // has passed, so conditions that come true later can still fire it.
    if (!loops || t.exitTime >= 1.0f) return now >= t.exitTime;
    // A looping state offers the exit once per loop, when its time passes the exit point.
    const float loop = std::floor(now - t.exitTime);
    // With an exit at 0.75, going from 1.7 to 1.8 gives loop 1, and 1.7 < 1.75, so the exit is
    // open. The next update starts from 1.8 and finds it closed until 2.75.
    return loop >= 0.0f && source.previousNormalized < loop + t.exitTime;
}

void AnimatorStateMachine::StartTransition(int to, float duration) {
    if (duration <= 0.0f) {
        current = {to, 0.0f, 0.0f};
        fading = false;
        fadeFromSnapshot = false;
        return;
    }
    if (fading) {
        // Interrupted: fade on from exactly what is shown, so nothing jumps.
        EvaluatePose();
        // The snapshot has to be taken before current and next are replaced, since the pose
        // depends on them. After that current is the state that was being entered, but it stands
        // still while the snapshot is shown in its place.
        snapshot = pose;
        fadeFromSnapshot = true;
        current = next;
    } else {
        fadeFromSnapshot = false;
    }
    next = {to, 0.0f, 0.0f};
    fading = true;
    fadeElapsed = 0.0f;
    fadeDuration = duration;
}

void AnimatorStateMachine::Update(float seconds) {
    fired.clear();
    // Zero time still runs the transitions, so a trigger can act while time is stopped.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;

    // The state behind a snapshot is no longer shown, so it neither advances nor fires events.
    if (!(fading && fadeFromSnapshot)) Advance(current, seconds, true);
    if (fading) {
        Advance(next, seconds, true);
        fadeElapsed += seconds;
        if (fadeElapsed >= fadeDuration) {
            // next has already been advanced by the full step, so no time is lost when it takes
            // over.
            current = next;
            fading = false;
            fadeFromSnapshot = false;
        }
    }

    // Transitions leave from the state being entered, so a fade can itself be interrupted. source
    // refers to a member that StartTransition overwrites, so it must not be read after a
    // transition has fired.
    const Playing& source = fading ? next : current;
    const int sourceState = source.state;
    const auto& all = controller->Transitions();
    auto tryFire = [&](int index, bool anyState) {
        const AnimatorController::Transition& t = all[static_cast<size_t>(index)];
        // Without this an any-state transition whose conditions stay true would restart its target
        // at every update.
        if (anyState && !t.canTransitionToSelf && t.to == sourceState) return false;
        if (!ExitTimeReached(t, source) || !ConditionsHold(t)) return false;
        // Triggers are consumed only by the transition that fires; while it waits for its exit
        // time or another condition they stay set.
        for (const AnimatorController::Condition& c : t.conditions) {
            if (controller->Desc().parameters[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger) {
                values[static_cast<size_t>(c.parameter)] = 0.0;
            }
        }
        StartTransition(t.to, t.duration);
        return true;
    };
    bool firedOne = false;
    // Any-state transitions go first, and the first one to fire ends the search, so no update
    // starts more than one.
    for (int index : controller->AnyStateTransitions()) {
        if ((firedOne = tryFire(index, true))) break;
    }
    if (!firedOne) {
        for (int index : controller->States()[static_cast<size_t>(sourceState)].transitions) {
            if (tryFire(index, false)) break;
        }
    }
    EvaluatePose();
}

// Pose ----------------------------------------------------------------------------------------------------

void AnimatorStateMachine::EvaluateState(const Playing& p, std::vector<AnimatedPose>& out) const {
    // Starting from rest gives channels this state does not animate their rest value, so nothing
    // lingers from the state before.
    out = rest;
    const AnimatorController::State& state = controller->States()[static_cast<size_t>(p.state)];
    const AnimationClip& clip = controller->Desc().states[static_cast<size_t>(p.state)].clip;
    const float length = clip.Length();
    float t = p.seconds;
    // Sampling uses the clip's own length, not the 1 second that stands in for a missing one. A
    // clip without length shows its value at 0, a looping clip of 2 seconds is sampled at 1 when 5
    // seconds have passed, and one that does not loop holds its end.
    if (length <= 0.0f) {
        t = 0.0f;
    } else if (clip.loop) {
        t = std::fmod(t, length);
    } else {
        t = std::min(t, length);
    }
    for (const AnimatorController::Track& track : state.tracks) {
        const glm::vec3 v = track.source->Sample(t);
        AnimatedPose& target = out[static_cast<size_t>(track.binding)];
        switch (track.property) {
            case TrackProperty::Position:
                target.position = v;
                break;
            case TrackProperty::Rotation:
                target.rotation = EulerDegreesToQuat(v);
                break;
            case TrackProperty::Scale:
                target.scale = v;
                break;
        }
    }
}

void AnimatorStateMachine::EvaluatePose() {
    if (!fading) {
        EvaluateState(current, pose);
        return;
    }
    if (fadeFromSnapshot) {
        pose = snapshot;
    } else {
        EvaluateState(current, pose);
    }
    EvaluateState(next, scratch);
    // A quarter of the way through a fade w is 0.25, and a position going from 0 to 8 shows 2.
    // Rotations use slerp, which takes the shorter way round.
    const float w = TransitionProgress();
    for (size_t i = 0; i < pose.size(); ++i) {
        pose[i].position = glm::mix(pose[i].position, scratch[i].position, w);
        pose[i].rotation = glm::slerp(pose[i].rotation, scratch[i].rotation, w);
        pose[i].scale = glm::mix(pose[i].scale, scratch[i].scale, w);
    }
}

}  // namespace engine
