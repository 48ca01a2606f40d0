#pragma once
// State an InputSystem shares with the assets created on it: the enabled maps in enabling order, the
// most recently used devices, the tap time and the update count. Assets hold it weakly, so either side
// may go first. Private to engine.input.
#include <cstdint>
#include <functional>
#include <optional>

#include "RawInputEvent.h"
#include "engine/base/SlotList.h"
#include "engine/base/Subscription.h"

namespace engine {
class InputActionMap;
}

namespace engine::detail {

struct InputHub {
    std::function<double()> clock;
    /// Maps enabled while events are delivered first hear the next change; disabled ones hear no more.
    SlotList<InputActionMap*> maps;
    std::optional<InputDevice> lastDevice;
    std::optional<InputDevice> lastPointerDevice;
    double tapTime = 0.2;
    std::int64_t updateCount = 0;

    /// Adds `map` as the last enabled map; the registration ends with the subscription.
    Subscription Register(InputActionMap* map) { return Subscription(maps.Connect(map)); }
};

}  // namespace engine::detail
