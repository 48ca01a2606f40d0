/*
 * Drives coroutines on behalf of components. Start takes over a coroutine, ties it to a shared
 * RoutineState and runs it to its first wait; Step later resumes those whose wait is over.
 * Awaiting a wait records the suspended coroutine in the state and passes the condition to
 * BeginWait, while awaiting another Routine jumps into the child and back when it ends. Returning,
 * being stopped and an inactive host all lead to Finish, which destroys the root frame.
 */
#include "engine/core/Routine.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/detail/RoutineRunner.h"

namespace engine {

namespace {
// Authored durations accumulate frame times; without a little slack 60 frames of 1/60 s could miss 1 s.
constexpr double TimeEpsilon = 1e-9;
}  // namespace

// ---- Routine ------------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    // The runner drops finished states from its list, so an expired pointer also means the routine
    // is over.
    auto s = state.lock();
    return s && !s->finished && !s->stopRequested;
}

namespace detail {

void RoutineWaitAwaiter::await_suspend(Routine::Handle suspended) {
    RoutineState* state = suspended.promise().state;
    // A child shares the root's state, so leaf is what lets Resume continue the waiting child
    // instead of the parent that awaits it.
    state->leaf = suspended;
    state->runner->BeginWait(*state, std::move(wait));
}

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parent) {
    if (!child.handle) throw std::logic_error("co_await on an empty Routine (already started or moved from)");
    auto& promise = child.handle.promise();
    promise.state = parent.promise().state;
    promise.continuation = parent;
    return child.handle;  // runs the child now
}

void RoutineChildAwaiter::await_resume() {
    // Moves the child's error up one level at a time, until an awaiting routine catches it or the
    // root's promise stores it for Finish.
    if (child.handle && child.handle.promise().error) std::rethrow_exception(child.handle.promise().error);
}

}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.continuation) return promise.continuation;  // back to the awaiting parent
    // Without a continuation this is the root, so the whole chain is done; its frame stays
    // suspended here until Finish destroys it.
    promise.state->finished = true;
    return std::noop_coroutine();
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    // Evaluated inside the awaiting routine, so a throwing predicate raises its error at the
    // co_await; if it is true, await_suspend is skipped and no frame passes.
    const bool ready = w.predicate();
    return {{detail::RoutineWait::Kind::Until, 0, std::move(w.predicate)}, ready};
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    const bool ready = !w.predicate();
    return {{detail::RoutineWait::Kind::While, 0, std::move(w.predicate)}, ready};
}

// ---- RoutineRunner ------------------------------------------------------------------------------

namespace detail {

RoutineRunner::~RoutineRunner() {
    auto all = std::move(states);
    for (auto& s : all) {
        s->finished = true;
        if (auto root = std::exchange(s->root, {})) root.destroy();
    }
}

RoutineHandle RoutineRunner::Start(Component& host, Routine routine) {
    if (!routine.IsValid()) {
        throw std::logic_error("StartRoutine: the Routine is empty (already started or moved from)");
    }
    auto state = std::make_shared<RoutineState>();
    state->runner = this;
    state->host = &host;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    ++host.routineCount;
    // Step walks the list by index, so entries may be erased only while no Step is running.
    if (stepping == 0) std::erase_if(states, [](const auto& s) { return s->finished; });
    states.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineRunner::BeginWait(RoutineState& state, RoutineWait wait) {
    const Time& time = engine.GetTime();
    state.waitFrame = time.FrameCount();
    switch (wait.kind) {
        case RoutineWait::Kind::ScaledSeconds:
            state.waitUntil = time.ScaledTime() + wait.seconds;
            break;
        case RoutineWait::Kind::RealtimeSeconds:
            state.waitUntil = time.RealtimeSinceStartup() + wait.seconds;
            break;
        default:
            state.waitUntil = 0;
            break;
    }
    state.wait = std::move(wait);
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
    std::coroutine_handle<> next = state->leaf ? state->leaf : std::coroutine_handle<>(state->root);
    state->leaf = {};
    state->running = true;
    next.resume();
    state->running = false;
    // Control comes back at the next wait or at the end, so a routine that stopped itself while
    // running is destroyed here, once it is suspended.
    if (state->finished || state->stopRequested) Finish(*state);
}

void RoutineRunner::Finish(RoutineState& state) {
    if (!state.root) return;
    state.finished = true;
    // Clearing root first makes a nested Stop, called from a local's destructor, return at once.
    // The error is copied out because the promise dies with the frame.
    auto root = std::exchange(state.root, {});
    std::exception_ptr error = root.promise().error;
    --state.host->routineCount;
    root.destroy();  // destroys awaited children too: they live in the awaiting frames
    if (error) Log::Exception(error);
}

void RoutineRunner::Stop(RoutineState& state) {
    if (state.finished || !state.root) return;
    if (state.running) {
        state.stopRequested = true;  // destroyed when it next suspends
        return;
    }
    Finish(state);
}

void RoutineRunner::StopAll(Component& host) {
    auto snapshot = states;
    for (auto& s : snapshot) {
        if (s->host == &host) Stop(*s);
    }
}

bool RoutineRunner::Ready(RoutineState& state) {
    const Time& time = engine.GetTime();
    // A wait begun in frame 10 ends in frame 11 at the earliest, even for 0 seconds or a predicate
    // that has turned true meanwhile.
    if (time.FrameCount() <= state.waitFrame) return false;
    switch (state.wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            // A 0.5 s wait begun at 2.0 has waitUntil 2.5 and is over from about 2.499999999 on.
            return time.ScaledTime() + TimeEpsilon >= state.waitUntil;
        case RoutineWait::Kind::RealtimeSeconds:
            return time.RealtimeSinceStartup() + TimeEpsilon >= state.waitUntil;
        case RoutineWait::Kind::Until:
            return state.wait.predicate();
        case RoutineWait::Kind::While:
            return !state.wait.predicate();
    }
    return false;
}

void RoutineRunner::Step() {
    ++stepping;
    const size_t count = states.size();  // routines started during the step begin waiting from now
    for (size_t i = 0; i < count; ++i) {
        // Copies the shared_ptr, because a resumed routine may start another and the push_back can
        // then relocate the elements.
        auto state = states[i];
        if (state->finished || !state->root) continue;
        if (!state->host->IsActiveAndEnabled()) {
            Finish(*state);
            continue;
        }
        bool ready = false;
        // Guards the predicate check; an error in the routine's own body is caught by its promise
        // and logged in Finish.
        try {
            ready = Ready(*state);
        } catch (...) {
            Log::Exception(std::current_exception());
            Finish(*state);
            continue;
        }
        if (ready) Resume(state);
    }
    --stepping;
    if (stepping == 0) std::erase_if(states, [](const auto& s) { return s->finished; });
}

size_t RoutineRunner::RunningCount() const {
    size_t n = 0;
    for (const auto& s : states) n += s->finished ? 0 : 1;
    return n;
}

}  // namespace detail

}  // namespace engine
