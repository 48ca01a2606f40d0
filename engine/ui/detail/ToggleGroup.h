#pragma once
// Makes the toggles that name it mutually exclusive: switching one on switches the others off. Unless
// allowSwitchOff is set, the one that is on cannot be switched off by a click, and when the group starts
// with none on, its first toggle is switched on. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

/// A set of exclusive toggles.
class ToggleGroup final : public Component {
public:
    ToggleGroup() = default;

    /// True lets the last toggle that is on be switched off.
    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    /// True when any member is on.
    bool AnyTogglesOn() const;
    /// The members that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    /// Every member, in registration order.
    std::vector<Toggle*> Toggles() const;
    /// Switches every member off (notifying), whatever allowSwitchOff says.
    void SetAllTogglesOff();

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// `toggle` was switched on: switch the others off.
    void NotifyToggleOn(Toggle& toggle);

    bool allowSwitchOff = false;
    std::vector<std::weak_ptr<Toggle>> toggles;
};

}  // namespace engine
