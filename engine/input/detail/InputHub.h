#pragma once
// State an InputSystem shares with the assets created on it: the enabled maps in enabling order, the
// most recently used devices, the tap time and the update count. Assets hold it weakly, so either side
// may go first. Private to engine.input.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "RawInputEvent.h"
#include "engine/core/Subscription.h"

namespace engine {
class InputActionMap;
}

namespace engine::detail {

struct InputHub {
    struct MapSlot : SubscriptionSlot {
        InputActionMap* map = nullptr;
    };

    std::function<double()> clock;
    std::vector<std::shared_ptr<MapSlot>> maps;
    std::optional<InputDevice> lastDevice;
    std::optional<InputDevice> lastPointerDevice;
    double tapTime = 0.2;
    std::int64_t updateCount = 0;
    int dispatching = 0;

    /// Adds `map` as the last enabled map; the registration ends with the subscription.
    Subscription Register(InputActionMap* map) {
        if (dispatching == 0) Compact();
        auto slot = std::make_shared<MapSlot>();
        slot->map = map;
        maps.push_back(slot);
        return Subscription(std::weak_ptr<SubscriptionSlot>(slot));
    }

    void Compact() {
        std::erase_if(maps, [](const auto& s) { return !s->connected; });
    }
};

}  // namespace engine::detail
