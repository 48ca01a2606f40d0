/*
 * Implements both ends of a long operation over one shared state: the source writes progress and
 * outcome, and handle copies read the same values. A source's operation becomes done in Complete;
 * Fail stores its error first and then goes through Complete, so callbacks already see the
 * failure.
 */
#include "engine/core/AsyncOperation.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace detail {
struct AsyncOperationState {
    bool done = false;
    float progress = 0;
    std::string error;
    std::vector<std::function<void(const AsyncOperation&)>> callbacks;
};
}  // namespace detail

namespace {
void RunCallback(const std::function<void(const AsyncOperation&)>& callback, const AsyncOperation& op) {
    try {
        callback(op);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}
}  // namespace

AsyncOperation::AsyncOperation() : state(std::make_shared<detail::AsyncOperationState>()) {
    state->done = true;
    state->progress = 1;
}

bool AsyncOperation::IsDone() const {
    return state->done;
}
float AsyncOperation::Progress() const {
    return state->progress;
}
bool AsyncOperation::Succeeded() const {
    return state->done && state->error.empty();
}
const std::string& AsyncOperation::Error() const {
    return state->error;
}

void AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> callback) const {
    if (!callback) return;
    if (state->done) {
        RunCallback(callback, *this);
        return;
    }
    state->callbacks.push_back(std::move(callback));
}

AsyncOperationSource::AsyncOperationSource() : state(std::make_shared<detail::AsyncOperationState>()) {}

void AsyncOperationSource::SetProgress(float progress) {
    if (state->done) return;
    state->progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperationSource::Complete() {
    if (state->done) return;
    state->done = true;
    state->progress = 1;
    // The operation is already done here, so a callback registered by another callback runs at
    // once and never touches the list being walked.
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    // This handle keeps the state alive even if a callback destroys the source; the loop uses only
    // locals.
    const AsyncOperation op = Operation();
    for (auto& c : callbacks) RunCallback(c, op);
}

void AsyncOperationSource::Fail(std::string error) {
    if (state->done) return;
    // An empty text would make Succeeded() return true, so it is replaced.
    state->error = error.empty() ? "failed" : std::move(error);
    Complete();
}

}  // namespace engine
