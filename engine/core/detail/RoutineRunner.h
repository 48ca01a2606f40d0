#pragma once
// Private to engine/core: the per-engine list of running routines, advanced in the Routines phase.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace engine::detail {

class RoutineRunner;

/// One started routine: its root coroutine (owned), the innermost suspended coroutine and its wait.
struct RoutineState {
    RoutineRunner* runner = nullptr;
    Component* host = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    int64_t waitFrame = 0;
    double waitUntil = 0;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

class RoutineRunner {
public:
    explicit RoutineRunner(Engine& engine) : engine(engine) {}
    /// Destroys every routine still running, without callbacks.
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(RoutineState& state);
    void StopAll(Component& host);
    /// The Routines phase: resumes every routine whose wait is over.
    void Step();
    /// Routines started and not yet finished.
    size_t RunningCount() const;

    /// Records what `state`'s innermost coroutine waits for (called from the awaiters).
    void BeginWait(RoutineState& state, RoutineWait wait);

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    bool Ready(RoutineState& state);

    Engine& engine;
    std::vector<std::shared_ptr<RoutineState>> states;
    int stepping = 0;
};

}  // namespace engine::detail
