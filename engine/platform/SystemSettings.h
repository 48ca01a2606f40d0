#pragma once
// The device's system settings, as the phone's settings provider offers them to apps. On the desktop a
// setting named "a.b.c" comes from the environment variable DROWSEL_SYSTEM_SETTING_A_B_C (letters
// upper-cased, every other character an underscore), so a test device can be stood in for from a shell:
//   DROWSEL_SYSTEM_SETTING_FIREBASE_TEST_LAB=true drowsel ...
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SystemSettings {
public:
    /// The text of setting `name`, or nothing when the device does not have it. Any thread.
    static std::optional<std::string> GetString(std::string_view name);
    /// The environment variable that holds setting `name` on the desktop.
    static std::string VariableName(std::string_view name);
};

}  // namespace engine
