#pragma once
// The animator component: plays an AnimatorController on its object. At Awake (and SetController, Rebind)
// it finds the controller's animated paths below its object and remembers their local values as the rest
// pose. While enabled it advances once per frame in the Update phase, after the components' Update and
// the phase's callbacks of lower order (AnimatorUpdateOrder), so parameters set there take effect in the
// same frame; the time is scaled unless updateMode says UnscaledTime. Parameters set or read under a name the
// controller does not have (or of another type) are ignored with one warning per name. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "detail/AnimatorController.h"
#include "detail/AnimatorStateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class GameObject;

/// Order of the animators' callback in the Update phase: after per-frame services at the default 0.
inline constexpr int AnimatorUpdateOrder = 100;

/// Which frame time an animator follows.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Plays a controller on its object's hierarchy.
class Animator final : public Component {
public:
    /// The identifier of a parameter or state name, as the Set/Get overloads taking an int expect.
    static int StringToHash(std::string_view name) { return AnimatorController::StringToHash(name); }

    /// Plays `controller` from its default state (null stops animating); rebinds.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// The controller played, or null.
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

    /// Scaled (Normal, the default) or unscaled frame time.
    AnimatorUpdateMode UpdateMode() const { return updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode = mode; }
    /// Playback rate of the whole animator, 0 or more (1 by default).
    float Speed() const { return speed; }
    /// Throws std::invalid_argument for a negative or non-finite speed.
    void SetSpeed(float value);

    /// Parameter values by id (StringToHash) or by name; a name the controller lacks is warned about once.
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value);
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition consumes it or ResetTrigger.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name);
    /// 0 (false) for a missing parameter.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const;
    /// Bools, and triggers while set.
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const;

    /// Jumps to the state `name` at `normalizedTime` and shows it at once. Throws std::invalid_argument for
    /// an unknown state or when there is no controller.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// Fades to the state `name` over `seconds`. Throws like Play.
    void CrossFade(std::string_view stateName, float seconds);
    /// The state playing (the one being left during a transition); empty without a controller. Names stay
    /// valid as long as the controller.
    std::string_view GetCurrentStateName() const;
    /// The state being entered during a transition, else empty.
    std::string_view GetNextStateName() const;
    bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
    bool IsInTransition() const { return machine && machine->IsInTransition(); }
    /// The current state's normalized time (1 per loop).
    float GetNormalizedTime() const { return machine ? machine->NormalizedTime() : 0.0f; }

    /// Advances by `seconds` (already scaled as wanted) and applies the pose; the frame loop calls this.
    void Advance(float seconds);
    /// Finds the animated paths again and takes their current local values as the rest pose.
    void Rebind();
    /// Paths of the controller that name no object below this one (left unanimated), after binding.
    const std::vector<std::string>& MissingPaths() const { return missingPaths; }

    /// `handler(eventName)` for every animation event passed, after the frame's pose is applied.
    Subscription OnAnimationEvent(std::function<void(std::string_view)> handler) {
        return animationEvent.Subscribe(std::move(handler));
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    /// Warns once per parameter that `id` (called `name` when known) is no `type` parameter here.
    void Warn(int id, std::string_view name, std::string_view type) const;

    std::shared_ptr<const AnimatorController> controller;
    std::unique_ptr<AnimatorStateMachine> machine;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;
    std::vector<std::weak_ptr<GameObject>> targets;
    std::vector<std::string> missingPaths;
    Subscription frameCallback;
    bool bound = false;
    mutable std::unordered_set<int> warned;
    Event<std::string_view> animationEvent;
};

}  // namespace engine
