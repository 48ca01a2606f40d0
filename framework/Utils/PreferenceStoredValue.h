#pragma once
// A typed value kept in one entry of the preferences store, under "local:" followed by its key: read once
// when created, written on every change, reported to an optional listener whenever it takes a value.
#include <functional>
#include <string>
#include <utility>

#include "detail/StoredValueText.h"
#include "engine/base/TypeName.h"
#include "engine/platform/Preferences.h"

namespace corvela {

/// A stored value of type T: bool ("True"/"False", read back in any letter case), numbers, enumerations (as
/// their number) or texts. Keeps a reference to the store, which must outlive it; never asks the store to
/// flush. Main thread.
template <class T>
class PreferenceStoredValue {
public:
    /// The prefix of every entry name.
    static constexpr const char* KeyPrefix = "local:";

    /// Like the constructor below, with a listener that does nothing.
    PreferenceStoredValue(engine::Preferences& store, std::string key, T defaultValue)
        : PreferenceStoredValue(store, std::move(key), nullptr, std::move(defaultValue)) {}

    /// Restores the value (writing `defaultValue` when the entry is missing), then calls `onValueChanged`
    /// once with it. Throws std::invalid_argument ("Type {T} is not supported by PreferenceStoredValue")
    /// after logging the conversion error when the entry is not a T; the entry is left as it is.
    PreferenceStoredValue(engine::Preferences& store, std::string key,
                          std::function<void(const T&)> onValueChanged, T defaultValue)
        : store(&store),
          key(std::move(key)),
          onValueChanged(onValueChanged ? std::move(onValueChanged) : [](const T&) {}),
          value(Restore(std::move(defaultValue))) {
        this->onValueChanged(value);
    }

    /// The current value.
    const T& Value() const { return value; }
    /// Stores `newValue`, writes the entry, then calls the listener; also when the value is unchanged.
    void SetValue(T newValue) {
        value = std::move(newValue);
        Save(value);
        onValueChanged(value);
    }

    /// The value's key (without the prefix).
    const std::string& Key() const { return key; }
    /// The entry's name in the store: "local:" + key.
    std::string FullKey() const { return KeyPrefix + key; }

private:
    T Restore(T defaultValue) {
        const auto text = store->Get(FullKey());
        if (!text) {
            Save(defaultValue);
            return defaultValue;
        }
        try {
            return detail::FromText<T>(*text);
        } catch (const std::exception& error) {
            detail::FailConversion(engine::TypeName<T>(), error);
        }
    }

    void Save(const T& stored) { store->Set(FullKey(), detail::ToText(stored)); }

    engine::Preferences* store;
    std::string key;
    std::function<void(const T&)> onValueChanged;
    T value;
};

}  // namespace corvela
