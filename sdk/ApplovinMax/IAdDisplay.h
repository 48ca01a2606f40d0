#pragma once
// Where the stand-in SDK puts the advertisement it shows: a full-screen pretend advertisement over the
// game, or nothing in tests.
#include <functional>
#include <string>

namespace sdk::applovin {

/// What to put on screen for one show.
struct AdPresentation {
    bool rewarded = false;
    std::string placement;
    std::string networkName;
};

class IAdDisplay {
public:
    virtual ~IAdDisplay() = default;
    /// Puts the advertisement up; `close` is what its close control calls once it is offered.
    virtual void Present(const AdPresentation& presentation, std::function<void()> close) = 0;
    /// Seconds left to run (0 at the end) and whether the close control is offered now.
    virtual void Update(double secondsLeft, bool closable) = 0;
    /// Takes the advertisement down.
    virtual void Dismiss() = 0;
};

}  // namespace sdk::applovin
