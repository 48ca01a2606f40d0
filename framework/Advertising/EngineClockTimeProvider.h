#pragma once
// UTC as the engine's unscaled clock counts it from the moment of creation. Headless runs bind it: their
// clock is virtual and runs far ahead of the wall clock, and capping must follow the time the run plays.
#include <chrono>

#include "framework/Advertising/ITimeProvider.h"

namespace engine {
class Engine;
}

namespace corvela {

class EngineClockTimeProvider final : public ITimeProvider {
public:
    /// Reads `engine`'s unscaled time (kept by reference; must outlive this).
    explicit EngineClockTimeProvider(const engine::Engine& engine);
    std::chrono::system_clock::time_point CurrentTime() const override;

private:
    const engine::Engine& engine;
    std::chrono::system_clock::time_point origin;
    double originUnscaled;
};

}  // namespace corvela
