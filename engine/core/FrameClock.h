#pragma once
// Where a runner takes frame times from: the steady system clock for the window runner, a virtual
// clock advanced by a fixed step for the headless runner.

namespace engine {

/// A monotonic source of seconds.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    /// Seconds since an arbitrary, fixed origin; never decreases.
    virtual double Now() const = 0;
};

/// The steady system clock.
class SteadyFrameClock final : public FrameClock {
public:
    double Now() const override;
};

/// A clock that only moves when told to (headless runs, tests).
class VirtualFrameClock final : public FrameClock {
public:
    double Now() const override { return now; }
    /// Moves the clock forward by `seconds` (negative values are ignored).
    void Advance(double seconds) {
        if (seconds > 0) now += seconds;
    }

private:
    double now = 0;
};

}  // namespace engine
