#pragma once
// A boolean user switch kept in one preferences entry, "local:" followed by its key, holding "True" or
// "False". It reads the entry once when created (writing the default when it is missing), writes it on
// every change and reports every value it takes, the first one included, to its listener.
//
// This is the sound module's seam over the preferences store until the framework's shared stored-value
// type is available to it; it follows the same rules, except that a damaged entry does not stop the
// game: it is logged and replaced by the default.
#include <functional>
#include <string>

#include "engine/platform/Preferences.h"

namespace corvela::detail {

/// One persisted on/off switch. Keeps a reference to the store, which must outlive it. Main thread only.
class StoredSwitch {
public:
    /// The prefix of every entry name.
    static constexpr const char* KeyPrefix = "local:";

    /// Restores the value (the default when the entry is missing or not a boolean), then calls
    /// `onValueChanged` (may be empty) once with it.
    StoredSwitch(engine::Preferences& store, std::string key, std::function<void(bool)> onValueChanged,
                 bool defaultValue);

    /// The current value.
    bool Value() const { return value; }
    /// Stores `newValue`, writes the entry, then calls the listener; also when the value is unchanged.
    void SetValue(bool newValue);
    /// The entry's name in the store.
    std::string FullKey() const { return KeyPrefix + key; }

    /// "True" or "False", any letter case, to a bool; false when the text is neither.
    static bool Parse(const std::string& text, bool& out);

private:
    engine::Preferences* store;
    std::string key;
    std::function<void(bool)> onValueChanged;
    bool value;
};

}  // namespace corvela::detail
