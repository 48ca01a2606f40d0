#include "framework/Sounds/detail/StoredSwitch.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace corvela::detail {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

const char* Text(bool value) {
    return value ? "True" : "False";
}

}  // namespace

bool StoredSwitch::Parse(const std::string& text, bool& out) {
    const std::string lower = Lower(text);
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
        out = false;
        return true;
    }
    return false;
}

StoredSwitch::StoredSwitch(engine::Preferences& store, std::string key,
                           std::function<void(bool)> onValueChanged, bool defaultValue)
    : store(&store), key(std::move(key)), onValueChanged(std::move(onValueChanged)), value(defaultValue) {
    const auto text = this->store->Get(FullKey());
    if (!text) {
        this->store->Set(FullKey(), Text(defaultValue));
    } else if (!Parse(*text, value)) {
        // A damaged entry would otherwise stop the start-up for good: the player gets the default back.
        engine::Log::Error("Failed to convert type bool to string");
        engine::Log::Error("<color=red>Preference \"" + FullKey() + "\" holds \"" + *text +
                           "\", which is not a boolean; it is reset to " + Text(defaultValue) + "</color>");
        value = defaultValue;
        this->store->Set(FullKey(), Text(defaultValue));
    }
    if (this->onValueChanged) this->onValueChanged(value);
}

void StoredSwitch::SetValue(bool newValue) {
    value = newValue;
    store->Set(FullKey(), Text(value));
    if (onValueChanged) onValueChanged(value);
}

}  // namespace corvela::detail
