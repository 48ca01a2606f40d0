#pragma once
// Decides, for every new pointer press, whether it landed on the UI, and tells the input system
// (InputSystem::SetPointerOverUi), so that gameplay can leave that press to the UI. It asks the engine's
// UI event system whether a blocking UI graphic lies under the press point, before the actions see it.
#include <cstdint>
#include <optional>

#include "engine/base/Subscription.h"
#include "engine/input/InputSystem.h"

namespace orvane::detail {

/// Keeps InputSystem::IsPointerOverUi right for the press in progress. Main thread only.
class UiPressDetector {
public:
    /// Listens to `system`'s raw events until destroyed; `system` must outlive it.
    explicit UiPressDetector(engine::InputSystem& system);

private:
    void OnEvent(const engine::RawInputEvent& event);

    engine::InputSystem& system;
    std::optional<std::int64_t> primaryFinger;
    engine::Subscription subscription;
};

}  // namespace orvane::detail
