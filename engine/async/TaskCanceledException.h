#pragma once
// The failure a task carries when its source gave up on it instead of producing a result.
#include <stdexcept>

namespace engine {

/// Thrown by awaiting (or reading the result of) a task whose source was cancelled.
class TaskCanceledException : public std::runtime_error {
public:
    TaskCanceledException() : std::runtime_error("A task was canceled.") {}
};

}  // namespace engine
