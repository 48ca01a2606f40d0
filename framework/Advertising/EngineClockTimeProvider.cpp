/*
 * Turns the engine's unscaled seconds into calendar time. The wall clock is read once, at
 * creation; later calls add the engine time elapsed since then, so creation at second 10 and a
 * call at second 70 give the origin plus 60 seconds.
 */
#include "framework/Advertising/EngineClockTimeProvider.h"

#include "engine/core/Engine.h"

namespace corvela {

EngineClockTimeProvider::EngineClockTimeProvider(const engine::Engine& engine)
    : engine(engine),
      origin(std::chrono::system_clock::now()),
      originUnscaled(engine.GetTime().UnscaledTime()) {}

std::chrono::system_clock::time_point EngineClockTimeProvider::CurrentTime() const {
    const std::chrono::duration<double> elapsed(engine.GetTime().UnscaledTime() - originUnscaled);
    return origin + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

}  // namespace corvela
