#pragma once
// A loaded set of action maps and control schemes, made for one InputSystem. The active control scheme is
// the first scheme that lists the most recently used device; with auto-switching on, only the bindings of
// that scheme's group respond. Destroying the asset stops its maps without raising callbacks. The input
// system may be destroyed first. Main thread only; not to be destroyed from its own callbacks.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "detail/InputActionAssetDesc.h"
#include "engine/input/InputActionMap.h"

namespace engine {

class InputSystem;
namespace detail {
struct InputHub;
}

/// Action maps and control schemes of one definition set.
class InputActionAsset {
public:
    /// Builds the maps (all disabled). Throws std::invalid_argument for an unknown control path, interaction
    /// or device, a binding that does not fit its action's control type, or duplicate names.
    InputActionAsset(InputSystem& system, const InputActionAssetDesc& desc);
    /// Parses `json` (see InputActionAssetDesc.h) and builds the asset.
    static std::unique_ptr<InputActionAsset> FromJson(InputSystem& system, std::string_view json);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    /// The maps in described order.
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps; }
    /// The map named `name` (any case), or nullptr.
    InputActionMap* FindActionMap(std::string_view name) const;
    /// The action "Map/Action", or the first action called `name` in any map; nullptr when none.
    InputAction* FindAction(std::string_view name) const;

    /// Enables every map, in described order.
    void Enable();
    /// Disables every map (actions in progress are canceled).
    void Disable();
    /// True when every map is enabled.
    bool IsEnabled() const;

    /// The schemes in described order (empty binding groups filled with the scheme's name).
    const std::vector<InputControlScheme>& ControlSchemes() const { return schemes; }
    /// Index of the scheme named `name` (any case), or -1.
    int FindControlSchemeIndex(std::string_view name) const;
    /// The first scheme listing the input system's most recently used device, or nullptr (nothing used yet,
    /// or no scheme lists it).
    const InputControlScheme* ActiveControlScheme() const;

    /// Only bindings in `group` respond; nothing: all bindings respond (the default).
    void SetBindingMask(std::optional<std::string> group) { bindingMask = std::move(group); }
    const std::optional<std::string>& BindingMask() const { return bindingMask; }
    /// When on, the binding mask is the active scheme's group (all bindings while no scheme is active),
    /// decided before each event reaches the actions.
    void SetAutoSwitchControlScheme(bool enabled) { autoSwitch = enabled; }
    bool AutoSwitchControlScheme() const { return autoSwitch; }

private:
    friend class InputActionMap;
    friend class InputAction;
    /// The group bindings must be in to respond now, or nullptr for all.
    const std::string* EffectiveMask() const;

    std::weak_ptr<detail::InputHub> hub;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<InputControlScheme> schemes;
    std::vector<std::vector<InputDevice>> schemeDevices;
    std::optional<std::string> bindingMask;
    bool autoSwitch = false;
};

}  // namespace engine
