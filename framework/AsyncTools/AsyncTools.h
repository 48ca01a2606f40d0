#pragma once
// Waits for things that are not tasks: the next frame, a number of seconds, a switch to the main thread or
// to a worker thread, an engine loading operation, a set of tasks, an operating-system process. Each wait
// is an awaiter (`co_await AsyncTools::GetAwaiter(0.5f)`); continuations meant for the main thread run
// inside the main loop.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/SynchronizationContext.h"
#include "engine/async/Task.h"
#include "engine/core/AsyncOperation.h"

namespace corvela {

class AsyncTools {
public:
    /// Base of every wait: complete-at-once check, continuation registration, result (none, never fails).
    class Awaiter {
    public:
        virtual ~Awaiter() = default;
        virtual bool IsCompleted() const = 0;
        /// Registers `continuation` to run when the wait ends (where depends on the kind of wait).
        virtual void OnCompleted(std::function<void()> continuation) = 0;
        void GetResult() const {}
    };

    /// What GetAwaiter returns: `co_await` it, or use its awaiter directly.
    class Wait {
    public:
        explicit Wait(std::shared_ptr<Awaiter> awaiter) : awaiter(std::move(awaiter)) {}
        Awaiter& GetAwaiter() const { return *awaiter; }
        bool await_ready() const { return awaiter->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> h) const {
            awaiter->OnCompleted([h] { h.resume(); });
        }
        void await_resume() const { awaiter->GetResult(); }

    private:
        std::shared_ptr<Awaiter> awaiter;
    };

    /// Never complete at once; the continuation goes to the next-frame queue.
    class NextFrameAwaiter final : public Awaiter {
    public:
        bool IsCompleted() const override { return false; }
        void OnCompleted(std::function<void()> continuation) override;
    };
    /// A timer of `seconds` × 1000 ms (truncated); the continuation is posted to the context current when the
    /// awaiter was made, or runs on the timer's thread when there was none.
    class DelayAwaiter final : public Awaiter {
    public:
        DelayAwaiter(engine::SynchronizationContext* context, float seconds)
            : context(context), seconds(seconds) {}
        bool IsCompleted() const override { return seconds <= 0; }
        void OnCompleted(std::function<void()> continuation) override;

    private:
        engine::SynchronizationContext* context;
        float seconds;
    };
    /// Continues in `context` (at once when there is none or it is the current thread's).
    class SynchronizationContextAwaiter final : public Awaiter {
    public:
        explicit SynchronizationContextAwaiter(engine::SynchronizationContext* context) : context(context) {}
        bool IsCompleted() const override;
        void OnCompleted(std::function<void()> continuation) override;

    private:
        engine::SynchronizationContext* context;
    };
    /// Continues on a worker thread (at once when already off the main thread).
    class ThreadPoolContextAwaiter final : public Awaiter {
    public:
        bool IsCompleted() const override;
        void OnCompleted(std::function<void()> continuation) override;
    };
    /// Continues once the engine operation is done, checked once per frame through the next-frame queue.
    class AsyncOperationAwaiter final : public Awaiter {
    public:
        explicit AsyncOperationAwaiter(engine::AsyncOperation op) : asyncOp(std::move(op)) {}
        bool IsCompleted() const override { return asyncOp.IsDone(); }
        void OnCompleted(std::function<void()> continuation) override;

    private:
        engine::AsyncOperation asyncOp;
    };

    /// A child process started by the caller; `GetAwaiter(process)` completes with its exit code.
    struct Process {
        int pid = -1;
        /// Starts `argv[0]` with `argv` (searched on PATH); throws std::system_error on failure.
        static Process Start(const std::vector<std::string>& argv);
    };

    /// Records the main thread and its context and creates the shared awaiters. Call once on the main
    /// thread at start-up, with the engine's main queue.
    static void Initialize(engine::SynchronizationContext* mainThreadContext);
    static bool IsMainThread();
    static std::thread::id MainThreadId();
    static engine::SynchronizationContext* MainThreadContext();

    /// Waiting continues on the main thread.
    static Wait ToMainThread();
    /// Waiting continues on a worker thread.
    static Wait ToThreadPool();
    /// `seconds` ≤ 0 on a thread with a context: the next frame; otherwise a timer.
    static Wait GetAwaiter(float seconds);
    static Wait GetAwaiter(int seconds) { return GetAwaiter(static_cast<float>(seconds)); }
    static Wait GetAwaiter(double seconds) { return GetAwaiter(static_cast<float>(seconds)); }
    static Wait GetAwaiter(engine::SynchronizationContext* context);
    static Wait GetAwaiter(engine::AsyncOperation op);
    /// Completes when every task has completed (whatever their outcome).
    static engine::Task<> GetAwaiter(std::vector<engine::Task<>> tasks);
    /// Completes with the process's exit code (at once when it has already exited); the continuation runs
    /// in the calling thread's context, or on a worker thread without one.
    static engine::Task<int> GetAwaiter(Process process);

    /// Downloads `address` (http or https) on a worker thread; a failure (or a non-2xx answer) faults the
    /// task.
    static engine::Task<std::vector<uint8_t>> DownloadAsBytesAsync(std::string address,
                                                                   std::stop_token cancellation = {});
    static engine::Task<std::string> DownloadAsStringAsync(std::string address,
                                                           std::stop_token cancellation = {});

    /// Logs where the caller runs: "{0}: main thread, frame: {1}" or "{0}: background thread, id: {1}".
    static void WhereAmI(const std::string& text);
};

}  // namespace corvela
