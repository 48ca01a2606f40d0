/*
 * Owns a group of actions and passes them the control changes and ticks that arrive through the
 * map's registration in the input hub. The hub is held weakly by the asset, so each use locks it
 * first and copes with a system that is already gone. Action callbacks may switch the map on or
 * off in the middle of a loop, which is why the loops test the enabled flag before each action.
 */
#include "engine/input/InputActionMap.h"

#include <stdexcept>

#include "engine/input/InputActionAsset.h"
#include "engine/input/detail/InputHub.h"

namespace engine {

InputActionMap::InputActionMap(InputActionAsset& asset, const InputActionMapDesc& desc)
    : asset(&asset), name(desc.name) {
    if (name.empty()) throw std::invalid_argument("an action map has no name");
    for (const InputActionDesc& actionDesc : desc.actions) {
        // Checked against the actions built so far, so "Jump" followed by "jump" throws.
        if (FindAction(actionDesc.name) != nullptr) {
            throw std::invalid_argument("map \"" + name + "\" has two actions called \"" + actionDesc.name +
                                        "\"");
        }
        actions.push_back(std::unique_ptr<InputAction>(new InputAction(*this, actionDesc)));
    }
}

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(std::string_view actionName) const {
    for (const auto& action : actions) {
        if (detail::EqualsIgnoreCase(action->Name(), actionName)) return action.get();
    }
    return nullptr;
}

void InputActionMap::Enable() {
    if (enabled) return;
    auto hub = asset->hub.lock();
    if (!hub)
        throw std::logic_error("action map \"" + name + "\" enabled after its input system was destroyed");
    enabled = true;
    registration = hub->Register(this);
    for (const auto& action : actions) action->Enable();
}

void InputActionMap::Disable() {
    if (!enabled) return;
    // Cleared, and the registration dropped, before any action is canceled: a Canceled handler
    // then sees the map off, and its Enable call registers anew.
    enabled = false;
    registration.Reset();
    auto hub = asset->hub.lock();
    // Once the system is gone there is no clock to ask, so cancellations carry time 0.
    const double now = hub ? hub->clock() : 0.0;
    for (const auto& action : actions) {
        // A Canceled handler may enable the map again; the remaining actions then stay enabled.
        if (enabled) break;
        action->Disable(now);
    }
}

// Leaves the actions alone, so no Canceled callback runs.
void InputActionMap::Detach() {
    enabled = false;
    registration.Reset();
}

void InputActionMap::Process(const detail::ControlChange& change, double time) {
    // Read once per change, so all actions of the map judge it by the same mask.
    const std::string* mask = asset->EffectiveMask();
    for (const auto& action : actions) {
        if (!enabled) return;
        action->Process(change, time, mask);
    }
}

void InputActionMap::Tick(double now) {
    for (const auto& action : actions) {
        if (!enabled) return;
        action->Tick(now);
    }
}

std::int64_t InputActionMap::UpdateCount() const {
    auto hub = asset->hub.lock();
    return hub ? hub->updateCount : -1;
}

}  // namespace engine
