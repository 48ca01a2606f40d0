#pragma once
// A stopwatch of the engine's unscaled frame time.
#include <functional>
#include <memory>

#include "ITimeCounter.h"
#include "PerFrameTicker.h"
#include "engine/di/Lifecycle.h"

namespace game {

/// ITimeCounter; runs from its creation. Main thread only.
class TimeCounter final : public ITimeCounter, public engine::di::ITickable {
public:
    /// Seconds of the frame just run; default: the current engine's unscaled delta time (0 without an
    /// engine).
    using FrameTime = std::function<float()>;

    /// A counter registered with `ticker`, so that it is ticked every frame for its whole life.
    static std::shared_ptr<TimeCounter> Create(PerFrameTicker& ticker, FrameTime frameTime = {});

    float Time() const override { return time; }
    bool IsPaused() const override { return isPaused; }
    void Init() override {
        time = 0;
        isPaused = false;
    }
    void Pause() override { isPaused = true; }
    void Resume() override { isPaused = false; }
    void Tick() override;

private:
    FrameTime frameTime;
    float time = 0;
    bool isPaused = false;
};

}  // namespace game
