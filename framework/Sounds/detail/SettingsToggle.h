#pragma once
// Base of the settings toggles: a UI toggle that shows one user switch and flips it, then announces the
// change with SettingsChanged. With `inverted` (the default) the toggle shows "on" while the switch is
// off, as for a "mute" check box.
#include <memory>

#include "SettingsType.h"
#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Toggle.h"

namespace corvela {

/// A toggle bound to one switch. Needs an engine::Toggle on the same object. Main thread only.
class SettingsToggle : public engine::Component {
public:
    /// The toggle shows the negated switch and flips it negated.
    bool inverted = true;

    /// The toggle control, found when the component wakes.
    engine::Toggle* GetToggle() const { return toggle; }

protected:
    /// Finds the toggle; throws std::logic_error when the object has none.
    void Awake() override;
    /// Shows the switch's state (without notifying anyone), then starts listening.
    void Start() override;

    /// The switch's current value.
    virtual bool InitialState() const = 0;
    /// Which switch this is.
    virtual SettingsType Type() const = 0;
    /// Sets the switch.
    virtual void UpdateSettingsInternal(bool state) = 0;

    std::shared_ptr<engine::SignalBus> signalBus;

private:
    void OnValueChanged(bool value);

    engine::Toggle* toggle = nullptr;
    engine::Subscription subscription;
};

}  // namespace corvela
