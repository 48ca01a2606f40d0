#pragma once
// The two stopwatches of the level flow.
#include <memory>

#include "detail/ITimeCounter.h"

namespace game {

class ITimeCounterController {
public:
    virtual ~ITimeCounterController() = default;
    /// Gameplay time of the current level: from each LevelStarted, frozen from LevelEnding or ProcessFail.
    virtual ITimeCounter& GamePlayTimeCounter() = 0;
    /// Time since start-up; never reset or paused.
    virtual ITimeCounter& TotalTimeCounter() = 0;
};

}  // namespace game
