#pragma once
// Shared handles on long engine operations (scene loading and unloading): a read side, AsyncOperation,
// handed to callers, and a write side, AsyncOperationSource, kept by the operation's owner.
#include <functional>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct AsyncOperationState;
}

/// Progress and completion of one operation. Copies share the same operation. Main thread only.
class AsyncOperation {
public:
    /// An operation that is already done (successfully).
    AsyncOperation();

    /// True once the operation has finished, successfully or not.
    bool IsDone() const;
    /// From 0 to 1; 1 when done.
    float Progress() const;
    /// True when done without error.
    bool Succeeded() const;
    /// The failure description when it finished with an error, empty otherwise.
    const std::string& Error() const;
    /// Calls `callback` once when the operation finishes, or at once when it already has. Callbacks run
    /// in registration order; one that throws is logged and the others still run.
    void OnCompleted(std::function<void(const AsyncOperation&)> callback) const;

private:
    friend class AsyncOperationSource;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncOperationState> state) : state(std::move(state)) {}
    std::shared_ptr<detail::AsyncOperationState> state;
};

/// The owner's side of an operation: progress, completion, failure.
class AsyncOperationSource {
public:
    /// A new operation, not done, progress 0.
    AsyncOperationSource();
    /// The handle to give out.
    AsyncOperation Operation() const { return AsyncOperation(state); }
    /// Reports progress (clamped to 0..1; ignored once done).
    void SetProgress(float progress);
    /// Finishes successfully and runs the completion callbacks; later calls do nothing.
    void Complete();
    /// Finishes with `error` and runs the completion callbacks; later calls do nothing.
    void Fail(std::string error);

private:
    std::shared_ptr<detail::AsyncOperationState> state;
};

}  // namespace engine
