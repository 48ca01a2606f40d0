/*
 * Plays an animator controller on a tree of game objects. SetController builds a state machine,
 * Rebind looks up the objects its paths name and gives the machine their transforms as rest poses,
 * and each frame Advance moves the machine on, writes its pose through Apply and raises the events
 * that fired. Targets, binding paths, channels and poses share one index, so their order must stay
 * in step. Parameter calls go to the machine and warn on failure, while playing an unknown state
 * throws.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// The new machine replaces the old one along with its parameters and states, and warnings may
// appear again. On an inactive object binding waits for Awake, Advance or a Play or CrossFade
// call. Null is accepted and leaves the animator without a machine.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    machine = controller ? std::make_unique<AnimatorStateMachine>(controller) : nullptr;
    warned.clear();
    bound = false;
    if (GetGameObject().ActiveInHierarchy()) Rebind();
}

void Animator::SetSpeed(float value) {
    // The negated comparison rejects NaN as well as negatives. Zero is allowed: the machine then
    // gets 0 seconds per frame, but its pose is still written.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        throw std::invalid_argument("Animator speed must be 0 or more, got " + std::to_string(value));
    }
    speed = value;
}

void Animator::Awake() {
    // SetController may already have bound the targets.
    if (!bound) Rebind();
}

void Animator::OnEnable() {
    // The callback captures `this`, so the subscription is held in a member and dropped in
    // OnDisable; a disabled animator gets no frames.
    frameCallback = GetGameObject().GetEngine().GetLoop().Add(
        LoopPhase::Update,
        [this] {
            const Time& time = GetGameObject().GetEngine().GetTime();
            Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? time.UnscaledDeltaTime()
                                                                   : time.DeltaTime());
        },
        AnimatorUpdateOrder);
}

void Animator::OnDisable() {
    frameCallback.Reset();
}

void Animator::Rebind() {
    targets.clear();
    missingPaths.clear();
    // Set even without a machine; SetController clears it again when a controller arrives.
    bound = true;
    if (!machine) return;
    const auto& paths = controller->BindingPaths();
    for (size_t i = 0; i < paths.size(); ++i) {
        GameObject* target = paths[i].empty() ? &GetGameObject() : GetGameObject().Find(paths[i]);
        if (target == nullptr) {
            missingPaths.push_back(paths[i]);
            // An empty entry keeps later targets on their own index; Apply skips it because it
            // never locks.
            targets.emplace_back();
            continue;
        }
        targets.push_back(WeakFrom(*target));
        const Transform& t = target->GetTransform();
        // Rest poses must be read before the Apply below overwrites these transforms. A later
        // Rebind reads whatever the transforms hold by then.
        machine->SetRestPose(i, {t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
    }
    if (!missingPaths.empty()) {
        std::string list;
        for (const std::string& p : missingPaths) list += (list.empty() ? "\"" : ", \"") + p + "\"";
        Log::WarningF("Animator on \"{}\": no object at {}", GetGameObject().Name(), list);
    }
    // Shows the machine's pose at once instead of at the next frame.
    Apply();
}

void Animator::Advance(float seconds) {
    if (!machine) return;
    if (!bound) Rebind();
    // Speed scales the time step: 0.02 seconds at speed 1.5 moves the machine by 0.03.
    machine->Update(seconds * speed);
    Apply();
    if (machine->FiredEvents().empty() || animationEvent.HandlerCount() == 0) return;
    // Copied: a handler may change the controller, which owns the names.
    const std::vector<std::string> names(machine->FiredEvents().begin(), machine->FiredEvents().end());
    // Raised after Apply, so handlers see this frame's pose. Nothing after the loop touches the
    // machine, which a handler may have replaced.
    for (const std::string& name : names) animationEvent.Raise(name);
}

// Needs a machine and a controller; callers check for them first.
void Animator::Apply() {
    const auto& pose = machine->Pose();
    const auto& channels = controller->BindingChannels();
    for (size_t i = 0; i < targets.size(); ++i) {
        auto target = targets[i].lock();
        // Targets are held weakly, so objects that have gone since the last Rebind are skipped.
        if (!target || target->IsDestroyed()) continue;
        Transform& t = target->GetTransform();
        // The channel bits say which parts the controller animates: 5 writes position and scale
        // and leaves rotation to other code.
        if (channels[i] & 1) t.SetLocalPosition(pose[i].position);
        if (channels[i] & 2) t.SetLocalRotation(pose[i].rotation);
        if (channels[i] & 4) t.SetLocalScale(pose[i].scale);
    }
}

void Animator::Warn(int id, std::string_view name, std::string_view type) const {
    // One warning per id until the controller changes. The id is shared by all types and by both
    // overloads, so a Float warning also silences a later Bool warning for the same parameter.
    if (!warned.insert(id).second) return;
    const std::string which = name.empty() ? fmt::format("with id {}", id) : fmt::format("\"{}\"", name);
    if (!controller) {
        Log::WarningF("Animator on \"{}\" has no controller; parameter {} ignored", GetGameObject().Name(),
                      which);
        return;
    }
    Log::WarningF("Animator on \"{}\": no {} parameter {}", GetGameObject().Name(), type, which);
}

// Parameters: the int overloads warn by id, the name overloads by name.

void Animator::SetFloat(int id, float value) {
    // A missing machine and a call the machine turns down end the same way: a warning, with no
    // exception.
    if (!machine || !machine->SetFloat(id, value)) Warn(id, "", "Float");
}
void Animator::SetFloat(std::string_view name, float value) {
    // The hash is the id that the int overload takes, so both reach the same parameter; the name
    // is passed on only for the warning.
    const int id = StringToHash(name);
    if (!machine || !machine->SetFloat(id, value)) Warn(id, name, "Float");
}
void Animator::SetInteger(int id, int value) {
    if (!machine || !machine->SetInteger(id, value)) Warn(id, "", "Int");
}
void Animator::SetInteger(std::string_view name, int value) {
    const int id = StringToHash(name);
    if (!machine || !machine->SetInteger(id, value)) Warn(id, name, "Int");
}
void Animator::SetBool(int id, bool value) {
    if (!machine || !machine->SetBool(id, value)) Warn(id, "", "Bool");
}
void Animator::SetBool(std::string_view name, bool value) {
    const int id = StringToHash(name);
    if (!machine || !machine->SetBool(id, value)) Warn(id, name, "Bool");
}
void Animator::SetTrigger(int id) {
    if (!machine || !machine->SetTrigger(id)) Warn(id, "", "Trigger");
}
void Animator::SetTrigger(std::string_view name) {
    const int id = StringToHash(name);
    if (!machine || !machine->SetTrigger(id)) Warn(id, name, "Trigger");
}
void Animator::ResetTrigger(int id) {
    if (!machine || !machine->ResetTrigger(id)) Warn(id, "", "Trigger");
}
void Animator::ResetTrigger(std::string_view name) {
    const int id = StringToHash(name);
    if (!machine || !machine->ResetTrigger(id)) Warn(id, name, "Trigger");
}

float Animator::GetFloat(int id) const {
    // Without a machine the result is empty too, so the caller gets a warning and 0. A returned 0
    // alone does not show that the parameter exists.
    auto v = machine ? machine->GetFloat(id) : std::nullopt;
    if (!v) Warn(id, "", "Float");
    return v.value_or(0.0f);
}
float Animator::GetFloat(std::string_view name) const {
    const int id = StringToHash(name);
    auto v = machine ? machine->GetFloat(id) : std::nullopt;
    if (!v) Warn(id, name, "Float");
    return v.value_or(0.0f);
}
int Animator::GetInteger(int id) const {
    auto v = machine ? machine->GetInteger(id) : std::nullopt;
    if (!v) Warn(id, "", "Int");
    return v.value_or(0);
}
int Animator::GetInteger(std::string_view name) const {
    const int id = StringToHash(name);
    auto v = machine ? machine->GetInteger(id) : std::nullopt;
    if (!v) Warn(id, name, "Int");
    return v.value_or(0);
}
bool Animator::GetBool(int id) const {
    auto v = machine ? machine->GetBool(id) : std::nullopt;
    if (!v) Warn(id, "", "Bool");
    return v.value_or(false);
}
bool Animator::GetBool(std::string_view name) const {
    const int id = StringToHash(name);
    auto v = machine ? machine->GetBool(id) : std::nullopt;
    if (!v) Warn(id, name, "Bool");
    return v.value_or(false);
}

// States.

void Animator::Play(std::string_view stateName, float normalizedTime) {
    // -1 stands for a missing controller as well as an unknown name, so one check throws for both.
    // Past it the machine exists, since SetController sets the two together.
    const int state = controller ? controller->FindState(stateName) : -1;
    if (state < 0) {
        throw std::invalid_argument("Animator on \"" + GetGameObject().Name() + "\": no state \"" +
                                    std::string(stateName) + "\" to play");
    }
    // Binding first gives the machine its rest poses and Apply its targets, even if Awake has not
    // run yet.
    if (!bound) Rebind();
    machine->Play(state, normalizedTime);
    Apply();
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    const int state = controller ? controller->FindState(stateName) : -1;
    if (state < 0) {
        throw std::invalid_argument("Animator on \"" + GetGameObject().Name() + "\": no state \"" +
                                    std::string(stateName) + "\" to fade to");
    }
    if (!bound) Rebind();
    machine->CrossFade(state, seconds);
    // Writes the pose right away, without waiting for a frame callback.
    Apply();
}

// The view points into the controller's description, so copy the name if it must outlive a change
// of controller. It is empty without a machine.
std::string_view Animator::GetCurrentStateName() const {
    if (!machine) return {};
    return controller->Desc().states[static_cast<size_t>(machine->CurrentState())].name;
}

std::string_view Animator::GetNextStateName() const {
    // A negative index means there is no next state, and must be caught before it is cast to an
    // unsigned index.
    if (!machine || machine->NextState() < 0) return {};
    return controller->Desc().states[static_cast<size_t>(machine->NextState())].name;
}

}  // namespace engine
