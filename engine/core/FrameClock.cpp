/*
 * Turns the steady clock's ticks into fractional seconds for frame timing.
 */
#include "engine/core/FrameClock.h"

#include <chrono>

namespace engine {

double SteadyFrameClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
