/*
 * Turns the raw length of each frame into scaled and unscaled clocks and doles out fixed steps
 * from the scaled one. BeginFrame advances the clocks; calls to NextFixedStep then move fixedTime
 * towards scaledTime, one step each, until it returns false. The setters leave the old value in
 * place when they throw.
 */
#include "engine/core/detail/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/FrameClock.h"

namespace engine {

namespace {
bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

Time::Time(const FrameClock& clock) : clock(&clock), startRealtime(clock.Now()) {}

double Time::RealtimeSinceStartup() const {
    return clock->Now() - startRealtime;
}

void Time::SetTimeScale(float scale) {
    // Zero is allowed: scaledTime then stands still while unscaledTime goes on.
    if (!std::isfinite(scale) || scale < 0) {
        throw std::invalid_argument("Time::SetTimeScale: " + std::to_string(scale) +
                                    " is not a non-negative number");
    }
    timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!PositiveFinite(seconds)) {
        throw std::invalid_argument("Time::SetFixedDeltaTime: " + std::to_string(seconds) +
                                    " is not a positive number");
    }
    fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!PositiveFinite(seconds)) {
        throw std::invalid_argument("Time::SetMaximumDeltaTime: " + std::to_string(seconds) +
                                    " is not a positive number");
    }
    maximumDeltaTime = seconds;
}

void Time::BeginFrame(double unscaledSeconds) {
    double dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0.0;
    // Capped before scaling, so with a maximum of 0.1 and a time scale of 2, deltaTime can reach
    // 0.2.
    if (dt > maximumDeltaTime) dt = maximumDeltaTime;
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(dt);
    unscaledTime += dt;
    const double scaled = dt * timeScale;
    deltaTime = static_cast<float>(scaled);
    scaledTime += scaled;
    inFixedStep = false;
}

bool Time::NextFixedStep() {
    // With both clocks level and a step of 0.02, a 0.05 frame yields two steps; the remaining 0.01
    // counts towards the next frame.
    const double step = fixedDeltaTime;
    // The slack keeps float-sized steps from drifting a whole step behind the accumulated frame time.
    if (fixedTime + step <= scaledTime + 1e-9) {
        fixedTime += step;
        inFixedStep = true;
        return true;
    }
    inFixedStep = false;
    return false;
}

}  // namespace engine
