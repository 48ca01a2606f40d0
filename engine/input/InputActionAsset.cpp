/*
 * Builds the maps and control schemes of an input asset, checks their names, and answers lookups
 * by name. The asset reaches the input system's shared state through a weak pointer and locks it
 * when needed, so it copes with a system that is gone. The last used device found there selects
 * the active scheme, and that scheme's binding group becomes the mask while automatic switching is
 * on.
 */
#include "engine/input/InputActionAsset.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"
#include "engine/input/detail/InputHub.h"

namespace engine {

namespace {

std::vector<InputDevice> ResolveDevices(const InputControlScheme& scheme) {
    std::vector<InputDevice> out;
    for (const std::string& path : scheme.devices) {
        const std::string lower = detail::ToLower(path);
        if (lower == "<mouse>") {
            out.push_back(InputDevice::Mouse);
        } else if (lower == "<touchscreen>") {
            out.push_back(InputDevice::Touchscreen);
        } else if (lower == "<keyboard>") {
            out.push_back(InputDevice::Keyboard);
        } else if (lower == "<pointer>") {
            // A pointer stands for both devices, so a scheme that lists it becomes active after
            // use of either one.
            out.push_back(InputDevice::Mouse);
            out.push_back(InputDevice::Touchscreen);
        } else {
            throw std::invalid_argument("control scheme \"" + scheme.name +
                                        "\" requires the unknown device \"" + path + "\"");
        }
    }
    return out;
}

}  // namespace

InputActionAsset::InputActionAsset(InputSystem& system, const InputActionAssetDesc& desc)
    : hub(system.Hub()), schemes(desc.controlSchemes) {
    for (const InputActionMapDesc& mapDesc : desc.maps) {
        if (FindActionMap(mapDesc.name) != nullptr) {
            throw std::invalid_argument("two action maps are called \"" + mapDesc.name + "\"");
        }
        maps.push_back(std::unique_ptr<InputActionMap>(new InputActionMap(*this, mapDesc)));
    }
    for (size_t i = 0; i < schemes.size(); ++i) {
        if (schemes[i].name.empty()) throw std::invalid_argument("a control scheme has no name");
        // The lookup returns the first match without regard to case, so any index other than its
        // own means a duplicate: with "Touch" at 0 and "touch" at 1, the second finds 0 and
        // throws.
        if (FindControlSchemeIndex(schemes[i].name) != static_cast<int>(i)) {
            throw std::invalid_argument("two control schemes are called \"" + schemes[i].name + "\"");
        }
        if (schemes[i].bindingGroup.empty()) schemes[i].bindingGroup = schemes[i].name;
        // Filled in step with schemes, because ActiveControlScheme uses one index for both lists.
        schemeDevices.push_back(ResolveDevices(schemes[i]));
    }
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(InputSystem& system, std::string_view json) {
    return std::make_unique<InputActionAsset>(system, ParseInputActionAsset(json));
}

InputActionAsset::~InputActionAsset() {
    // This runs before the members are destroyed, so each map is detached while the asset and its
    // other maps still exist.
    for (const auto& map : maps) map->Detach();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    for (const auto& map : maps) {
        if (detail::EqualsIgnoreCase(map->Name(), name)) return map.get();
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view name) const {
    // Only the first slash separates map from action, and an unknown map gives null without trying
    // the others. A name without a slash goes to the first map that has such an action, in the
    // order of the description.
    if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(name.substr(0, slash));
        return map != nullptr ? map->FindAction(name.substr(slash + 1)) : nullptr;
    }
    for (const auto& map : maps) {
        if (InputAction* action = map->FindAction(name)) return action;
    }
    return nullptr;
}

void InputActionAsset::Enable() {
    for (const auto& map : maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : maps) map->Disable();
}

bool InputActionAsset::IsEnabled() const {
    for (const auto& map : maps) {
        if (!map->IsEnabled()) return false;
    }
    // An asset without maps counts as disabled, although the loop finds nothing against it.
    return !maps.empty();
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < schemes.size(); ++i) {
        if (detail::EqualsIgnoreCase(schemes[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

const InputControlScheme* InputActionAsset::ActiveControlScheme() const {
    auto shared = hub.lock();
    if (!shared || !shared->lastDevice) return nullptr;
    // When several schemes list the last used device, the first one described wins.
    for (size_t i = 0; i < schemes.size(); ++i) {
        for (InputDevice device : schemeDevices[i]) {
            if (device == *shared->lastDevice) return &schemes[i];
        }
    }
    return nullptr;
}

const std::string* InputActionAsset::EffectiveMask() const {
    if (autoSwitch) {
        const InputControlScheme* active = ActiveControlScheme();
        // Automatic switching takes precedence over bindingMask, even when no scheme fits; the
        // result is then null, which InputAction::Process takes as no filter. The pointer refers
        // to the asset's own strings and must not outlive them.
        return active != nullptr ? &active->bindingGroup : nullptr;
    }
    return bindingMask ? &*bindingMask : nullptr;
}

}  // namespace engine
