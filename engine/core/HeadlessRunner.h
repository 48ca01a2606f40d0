#pragma once
// Drives an Engine without a window on a virtual clock with a fixed frame time, so runs are exactly
// repeatable. Tests, tools and benchmarks use it. Main thread only.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

/// Runs frames of a fixed virtual duration; installs its virtual clock into the engine.
class HeadlessRunner {
public:
    /// Drives `engine` (kept by reference) with frames of `frameSeconds` virtual seconds.
    explicit HeadlessRunner(Engine& engine, double frameSeconds = 1.0 / 60.0);

    /// Advances the virtual clock by one frame time, calls the OnBeforeFrame hooks with the new virtual
    /// time, then runs one frame.
    void Step();
    /// Runs up to `frames` frames, stopping early after a frame in which Application::Quit was called (the
    /// quitting notification is then raised). Returns the number of frames run.
    int RunFrames(int frames);
    /// Runs frames until `done()` is true (checked before the first frame and after each one), at most
    /// `maxFrames`, stopping early on Quit. Returns whether `done()` became true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    /// `hook(seconds)` before every frame, with the virtual clock's time; timers are advanced from here.
    Subscription OnBeforeFrame(std::function<void(double seconds)> hook) {
        return beforeFrame.Subscribe(std::move(hook));
    }

    /// Virtual seconds per frame.
    double FrameSeconds() const { return frameSeconds; }
    /// Throws std::invalid_argument unless positive.
    void SetFrameSeconds(double seconds);
    /// The virtual clock's time.
    double Now() const { return clock->Now(); }
    Engine& GetEngine() { return engine; }

private:
    Engine& engine;
    std::shared_ptr<VirtualFrameClock> clock;
    double frameSeconds;
    Event<double> beforeFrame;
};

}  // namespace engine
