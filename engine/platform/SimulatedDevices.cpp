/*
 * Serves a fixed table of phone screens and parses screen insets from text, accepting the text
 * only as a whole.
 */
#include "engine/platform/SimulatedDevices.h"

#include <array>
#include <charconv>

namespace engine {

namespace {

// Insets are in pixels, top and bottom first: at 3x, 44 pt becomes 132 and 34 pt becomes 102.
constexpr std::array Devices{
    SimulatedDevice{"notch-tall", 1080, 2340, ScreenInsets{100, 60, 0, 0},
                    "tall 19.5:9 phone with a top notch (100 px) and a home indicator (60 px)"},
    SimulatedDevice{"iphone-x", 1125, 2436, ScreenInsets{132, 102, 0, 0},
                    "iPhone X: 44 pt notch and 34 pt home indicator at 3x"},
    SimulatedDevice{"phone-16x9", 1080, 1920, ScreenInsets{}, "plain 16:9 phone, no notch"},
};

bool ReadInset(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so "12px" fails on `last`, while "-1"
    // parses and fails the range test.
    return error == std::errc() && last == end && out >= 0;
}

}  // namespace

std::span<const SimulatedDevice> SimulatedDevices() {
    return Devices;
}

const SimulatedDevice* FindSimulatedDevice(std::string_view name) {
    // The reference matters: the returned pointer must lead into the static table, not to a copy.
    for (const auto& device : Devices)
        if (device.name == name) return &device;
    return nullptr;
}

std::optional<ScreenInsets> ParseScreenInsets(std::string_view text) {
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto comma = text.find(',');
        const bool last = i + 1 == values.size();
        // The first three fields need a comma after them and the fourth must have none: "1,2,3"
        // fails at i = 2, "1,2,3,4,5" at i = 3.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        if (!ReadInset(text.substr(0, comma), values[i])) return std::nullopt;
        if (!last) text.remove_prefix(comma + 1);
    }
    return ScreenInsets{values[0], values[1], values[2], values[3]};
}

}  // namespace engine
