#pragma once
// One running instance of an AnimatorController: parameter values, the current state and its time, a
// cross-fade in progress, and the pose that results. It knows nothing of scene objects; Animator applies
// its pose to transforms.
//
// Update(seconds), in order: the current state's time advances (and the next state's and the fade's
// during a transition) and the animation events passed are collected; a finished fade makes its
// destination current; then at most one transition fires: the any-state transitions first, then those of
// the state being entered (during a fade) or the current state, each in described order. Firing consumes
// the triggers of its conditions, so a trigger fires exactly one transition. A transition that fires
// during a fade freezes the pose shown so far and fades from it. Finally the pose is evaluated: channels a
// state does not animate show the rest pose. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "AnimatorController.h"

namespace engine {

/// The local values of one animated object.
struct AnimatedPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// Parameters, states and the resulting pose of one animated object.
class AnimatorStateMachine {
public:
    /// Starts in the controller's default state at time 0 with every parameter at its default. Throws
    /// std::invalid_argument for a null controller.
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *controller; }

    /// Parameter access by hash; false or nothing (and no change) when the controller has no parameter of
    /// that type with that hash. Non-finite floats are refused.
    bool SetFloat(int id, float value);
    bool SetInteger(int id, int value);
    bool SetBool(int id, bool value);
    bool SetTrigger(int id);
    bool ResetTrigger(int id);
    std::optional<float> GetFloat(int id) const;
    std::optional<int> GetInteger(int id) const;
    /// Bools and triggers (true while set).
    std::optional<bool> GetBool(int id) const;

    /// Jumps to `state` at `normalizedTime`, ending any fade. Throws std::out_of_range for a bad index.
    void Play(int state, float normalizedTime = 0.0f);
    /// Fades from what is shown now to `state` (from its start) over `seconds`.
    void CrossFade(int state, float seconds);
    /// Advances by `seconds` (negative counts as 0), see above.
    void Update(float seconds);

    /// The state being left during a fade, otherwise the state playing.
    int CurrentState() const { return current.state; }
    /// The state being entered, or -1.
    int NextState() const { return fading ? next.state : -1; }
    bool IsInTransition() const { return fading; }
    /// Seconds into the current state times its speed over its length; passes 1 as loops go on.
    float NormalizedTime() const;
    /// Fraction of the fade done, 0..1 (0 without one).
    float TransitionProgress() const;

    /// The pose, indexed like the controller's BindingPaths().
    const std::vector<AnimatedPose>& Pose() const { return pose; }
    /// The values shown for channels a state does not animate (identity until set).
    void SetRestPose(size_t binding, const AnimatedPose& rest);
    /// Names of the events the latest Update passed, in order (they stay valid with the controller).
    const std::vector<std::string_view>& FiredEvents() const { return fired; }

private:
    struct Playing {
        int state = 0;
        float seconds = 0.0f;  // state time, already multiplied by its speed
        float previousNormalized = 0.0f;
        bool advanced = false;  // false until time first moves: events at the very start still fire
    };

    void StartTransition(int to, float duration);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitTimeReached(const AnimatorController::Transition& t, const Playing& source) const;
    float Normalized(const Playing& p) const;
    void Advance(Playing& p, float seconds, bool collectEvents);
    void EvaluateState(const Playing& p, std::vector<AnimatedPose>& out) const;
    void EvaluatePose();

    std::shared_ptr<const AnimatorController> controller;
    std::vector<double> values;  // per parameter; ints are exact in a double
    Playing current;
    Playing next;
    bool fading = false;
    bool fadeFromSnapshot = false;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    std::vector<AnimatedPose> rest;
    std::vector<AnimatedPose> snapshot;
    std::vector<AnimatedPose> pose;
    std::vector<AnimatedPose> scratch;
    std::vector<std::string_view> fired;
};

}  // namespace engine
