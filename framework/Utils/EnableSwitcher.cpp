/*
 * Restores a stored on/off state to a list of objects at start, then flips and stores it on button
 * clicks. In debug-only mode Start turns everything off and returns before touching preferences.
 */
#include "framework/Utils/EnableSwitcher.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace corvela {

void EnableSwitcher::Start() {
    if (onlyInDebug) {
        for (auto* object : listToSwitch)
            if (object) object->SetActive(false);
        GetGameObject().SetActive(false);
        return;
    }
    if (listToSwitch.empty()) return;
    if (!preferences) {
        engine::Log::Warning(
            "<color=yellow>EnableSwitcher: no preferences store is bound; the switch is off</color>");
        return;
    }
    isEnabled.emplace(*preferences, "Switcher" + id, true);
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
        click = button->OnClick([this] { Toggle(); });
    // Applies the stored value to the objects, whatever state the scene left them in.
    Switch(isEnabled->Value());
}

void EnableSwitcher::Switch(bool value) {
    for (auto* object : listToSwitch)
        if (object) object->SetActive(value);
    if (isEnabled) isEnabled->SetValue(value);
}

void EnableSwitcher::Toggle() {
    if (listToSwitch.empty() || !listToSwitch.front()) return;
    // The first object decides for the group: if it is active and the second is not, both end up
    // inactive.
    Switch(!listToSwitch.front()->ActiveSelf());
}

}  // namespace corvela
