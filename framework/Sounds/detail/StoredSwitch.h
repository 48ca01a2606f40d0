#pragma once
// The sound module's persisted switches: booleans kept in the preferences store under "local:" followed by
// their key. A damaged entry must not stop the game from starting: it is reported and the default takes
// its place.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Preferences.h"
#include "framework/Utils/PreferenceStoredValue.h"

namespace corvela::detail {

/// One persisted on/off switch.
using StoredSwitch = PreferenceStoredValue<bool>;

/// Sets `slot` up as the switch `key` with `defaultValue` and `onValueChanged` (may be empty). An entry that
/// is not a boolean is logged, removed and replaced by the default.
void RestoreSwitch(std::optional<StoredSwitch>& slot, engine::Preferences& store, const std::string& key,
                   std::function<void(const bool&)> onValueChanged, bool defaultValue);

}  // namespace corvela::detail
