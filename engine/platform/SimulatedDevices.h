#pragma once
// Phone screens a desktop run can stand in for: their size in pixels and the edges their notch, rounded
// corners and home indicator cover, so layouts can be seen and tested without a phone.
#include <optional>
#include <span>
#include <string_view>

#include "engine/base/ScreenInsets.h"

namespace engine {

/// One simulated phone screen.
struct SimulatedDevice {
    std::string_view name;
    int width = 0;
    int height = 0;
    ScreenInsets safeArea;
    std::string_view description;
};

/// Every simulated device, in the order the command line lists them.
std::span<const SimulatedDevice> SimulatedDevices();
/// The device called `name`, or nullptr.
const SimulatedDevice* FindSimulatedDevice(std::string_view name);
/// "top,bottom,left,right" in whole pixels, each ≥ 0 → the insets; nothing when the text is not that.
std::optional<ScreenInsets> ParseScreenInsets(std::string_view text);

}  // namespace engine
