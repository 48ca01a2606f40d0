#pragma once
// The signal a settings toggle fires after it flipped a switch.
#include "SettingsType.h"

namespace corvela {

/// A user switch was flipped from the settings UI; `state` is the switch's new value.
struct SettingsChanged {
    SettingsType type = SettingsType::Sound;
    bool state = false;
};

}  // namespace corvela
