#include "engine/platform/SystemSettings.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string SystemSettings::VariableName(std::string_view name) {
    std::string variable = "DROWSEL_SYSTEM_SETTING_";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        variable += std::isalnum(u) != 0 ? static_cast<char>(std::toupper(u)) : '_';
    }
    return variable;
}

std::optional<std::string> SystemSettings::GetString(std::string_view name) {
    // getenv is safe here: nothing in this program changes its environment after start-up.
    const char* value = std::getenv(VariableName(name).c_str());  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace engine
