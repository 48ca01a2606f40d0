#pragma once
// A stopwatch of real (unscaled) time, ticked once per frame.
namespace game {

class ITimeCounter {
public:
    virtual ~ITimeCounter() = default;
    /// Seconds counted, real time unaffected by the time scale.
    virtual float Time() const = 0;
    virtual bool IsPaused() const = 0;
    /// Time = 0, running.
    virtual void Init() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    /// Adds the frame's real time unless paused; called once per frame by the tick service.
    virtual void Tick() = 0;
};

}  // namespace game
