#pragma once
// The container's per-frame tick service for objects that are not single bindings (a new time counter
// per request): they register here and are ticked once a frame for as long as they live.
#include <memory>
#include <vector>

#include "engine/di/Lifecycle.h"

namespace game {

/// Ticked by the container; ticks the registered objects in registration order. Keeps weak references only.
/// Main thread only.
class PerFrameTicker final : public engine::di::ITickable {
public:
    /// `tickable` is ticked from the next Tick() on, until it is destroyed.
    void Add(const std::shared_ptr<engine::di::ITickable>& tickable) { tickables.push_back(tickable); }
    void Tick() override;
    /// Number of registered objects still alive.
    size_t Count() const;

private:
    std::vector<std::weak_ptr<engine::di::ITickable>> tickables;
};

}  // namespace game
