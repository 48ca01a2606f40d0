#pragma once
// A persistent on/off switch for a group of objects, toggled by the button next to it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/platform/Preferences.h"
#include "framework/Utils/PreferenceStoredValue.h"

namespace corvela {

/// Stores its state under "local:Switcher" followed by `id`. With `onlyInDebug` it switches its objects
/// off and hides itself, storing nothing. Main thread only.
class EnableSwitcher final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(engine::di::Optional(&EnableSwitcher::preferences)); }

    /// Set in content.
    std::string id;
    bool onlyInDebug = false;
    std::vector<engine::GameObject*> listToSwitch;

    /// Sets every listed object active as `value` and stores it.
    void Switch(bool value);
    /// Switches to the opposite of the first listed object's state.
    void Toggle();

protected:
    void Start() override;

private:
    std::shared_ptr<engine::Preferences> preferences;
    std::optional<PreferenceStoredValue<bool>> isEnabled;
    engine::Subscription click;
};

}  // namespace corvela
