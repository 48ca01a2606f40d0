#pragma once
// What framework views wait on before they touch game state: the game scene having been loaded. The
// start-up flow provides it.
#include <functional>

namespace corvela {

/// Runs actions once the game has started.
class IGameStartedAwaiter {
public:
    virtual ~IGameStartedAwaiter() = default;
    /// Runs `action` at once when the game has started, otherwise when it starts. Main thread only.
    virtual void ExecuteAfterGameStarted(std::function<void()> action) = 0;
};

}  // namespace corvela
