/*
 * Builds a persisted switch in two attempts: the stored entry is used if it can be read, otherwise
 * it is logged, deleted and built again from the default.
 */
#include "framework/Sounds/detail/StoredSwitch.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace corvela::detail {

void RestoreSwitch(std::optional<StoredSwitch>& slot, engine::Preferences& store, const std::string& key,
                   std::function<void(const bool&)> onValueChanged, bool defaultValue) {
    slot.reset();
    try {
        // Copied, not moved, because the retry below still needs the callback.
        slot.emplace(store, key, onValueChanged, defaultValue);
    } catch (const std::invalid_argument&) {
        // The player gets the default back rather than a game that cannot start.
        const std::string fullKey = StoredSwitch::KeyPrefix + key;
        engine::Log::Error("<color=red>Preference \"" + fullKey + "\" is not a boolean; it is reset to " +
                           (defaultValue ? "True" : "False") + "</color>");
        // Must precede the second emplace, which would otherwise meet the same bad entry and throw
        // out of this handler.
        store.Delete(fullKey);
        slot.emplace(store, key, std::move(onValueChanged), defaultValue);
    }
}

}  // namespace corvela::detail
