#pragma once
// Frame time of one engine. Values are sampled at the start of each frame; within a FixedUpdate step
// DeltaTime() is the fixed step. All times are seconds. Main thread only.
#include <cstdint>

namespace engine {

class FrameClock;

/// Scaled and unscaled frame time, frame count and the fixed step.
class Time {
public:
    explicit Time(const FrameClock& clock);

    /// Scaled seconds since the previous frame (the fixed step inside FixedUpdate).
    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    /// Unscaled seconds since the previous frame, capped at MaximumDeltaTime().
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    /// Scaled seconds since the first frame, at the start of this frame (the fixed time inside FixedUpdate).
    double ScaledTime() const { return inFixedStep ? fixedTime : scaledTime; }
    /// Unscaled seconds since the first frame, at the start of this frame.
    double UnscaledTime() const { return unscaledTime; }
    /// Seconds of the engine's clock since the engine was created, read now (virtual under the headless
    /// runner).
    double RealtimeSinceStartup() const;
    /// Frames begun so far; 0 before the first frame, 1 during the first.
    int64_t FrameCount() const { return frameCount; }

    /// Factor from unscaled to scaled time; 0 pauses scaled time and fixed steps.
    float TimeScale() const { return timeScale; }
    /// Throws std::invalid_argument for a negative or non-finite scale.
    void SetTimeScale(float scale);
    /// Scaled seconds per fixed step, 0.02 by default.
    float FixedDeltaTime() const { return fixedDeltaTime; }
    /// Throws std::invalid_argument unless positive and finite.
    void SetFixedDeltaTime(float seconds);
    /// Scaled time up to which fixed steps have run.
    double FixedTime() const { return fixedTime; }
    /// True while the FixedUpdate phase runs a step.
    bool InFixedStep() const { return inFixedStep; }
    /// Longest unscaled frame time taken into account (1/3 s by default), so that a stall does not
    /// turn into a burst of fixed steps.
    float MaximumDeltaTime() const { return maximumDeltaTime; }
    /// Throws std::invalid_argument unless positive and finite.
    void SetMaximumDeltaTime(float seconds);

private:
    friend class Engine;
    void BeginFrame(double unscaledSeconds);
    /// True (and advances the fixed time) when another fixed step is due this frame.
    bool NextFixedStep();

    const FrameClock* clock;
    double startRealtime;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double scaledTime = 0;
    double unscaledTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    bool inFixedStep = false;
    float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace engine
