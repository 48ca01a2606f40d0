/*
 * Resumes coroutines after a frame, a delay, a thread switch, an engine operation, a set of tasks
 * or a child process, and downloads over HTTP. Awaiting a Wait first asks its awaiter whether it
 * is complete; if not, the resumption goes to OnCompleted, which queues it on a context, a timer,
 * a thread pool or the next-frame queue. Initialize fills the process-wide state behind the shared
 * awaiters and the main-thread test, so it has to run before they are used. Downloads and waits
 * for a running process block a thread of the blocking pool.
 */
#include "framework/AsyncTools/AsyncTools.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

#include <fmt/format.h>
#include <httplib.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/ThreadPool.h"
#include "engine/async/Timers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "framework/AsyncTools/NextFrameHelper.h"

extern char** environ;

namespace corvela {

namespace {
// Written only by Initialize and read without a lock, so other threads may use it only after that
// call has returned.
struct State {
    std::atomic<bool> initialized{false};
    std::thread::id mainThreadId;
    engine::SynchronizationContext* mainThreadContext = nullptr;
    std::shared_ptr<AsyncTools::Awaiter> mainThreadAwaiter;
    std::shared_ptr<AsyncTools::Awaiter> threadPoolAwaiter;
    std::shared_ptr<AsyncTools::Awaiter> nextFrameAwaiter;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void AsyncTools::Initialize(engine::SynchronizationContext* mainThreadContext) {
    auto& s = S();
    s.mainThreadId = std::this_thread::get_id();
    s.mainThreadContext = mainThreadContext;
    s.mainThreadAwaiter = std::make_shared<SynchronizationContextAwaiter>(mainThreadContext);
    s.threadPoolAwaiter = std::make_shared<ThreadPoolContextAwaiter>();
    s.nextFrameAwaiter = std::make_shared<NextFrameAwaiter>();
    s.initialized = true;
}

// Until Initialize has run, the stored id is the default one, which matches no running thread, so
// the answer is false everywhere.
bool AsyncTools::IsMainThread() {
    return std::this_thread::get_id() == S().mainThreadId;
}
std::thread::id AsyncTools::MainThreadId() {
    return S().mainThreadId;
}
engine::SynchronizationContext* AsyncTools::MainThreadContext() {
    return S().mainThreadContext;
}

AsyncTools::Wait AsyncTools::ToMainThread() {
    return Wait(S().mainThreadAwaiter);
}
AsyncTools::Wait AsyncTools::ToThreadPool() {
    return Wait(S().threadPoolAwaiter);
}

AsyncTools::Wait AsyncTools::GetAwaiter(float seconds) {
    // The context is read at the call, not when the timer ends, so the wait resumes where it was
    // requested. Zero seconds without a context yields a DelayAwaiter that is already complete,
    // and the caller does not suspend.
    auto* context = engine::SynchronizationContext::Current();
    if (seconds <= 0 && context) return Wait(S().nextFrameAwaiter);
    return Wait(std::make_shared<DelayAwaiter>(context, seconds));
}

AsyncTools::Wait AsyncTools::GetAwaiter(engine::SynchronizationContext* context) {
    return Wait(std::make_shared<SynchronizationContextAwaiter>(context));
}

AsyncTools::Wait AsyncTools::GetAwaiter(engine::AsyncOperation op) {
    return Wait(std::make_shared<AsyncOperationAwaiter>(std::move(op)));
}

void AsyncTools::NextFrameAwaiter::OnCompleted(std::function<void()> continuation) {
    NextFrameHelper::Enqueue(std::move(continuation));
}

void AsyncTools::DelayAwaiter::OnCompleted(std::function<void()> continuation) {
    const int milliseconds = static_cast<int>(seconds * 1000.0f);  // truncation, as callers expect
    // A local copy keeps the callback from reaching into this awaiter, which may be gone when the
    // timer fires. The context itself is not owned and must outlive the timer.
    auto* target = context;
    engine::Timers::Shared().Start(milliseconds, [target, continuation = std::move(continuation)]() mutable {
        if (target) {
            target->Post(std::move(continuation));
        } else {
            continuation();
        }
    });
}

bool AsyncTools::SynchronizationContextAwaiter::IsCompleted() const {
    return context == nullptr || context == engine::SynchronizationContext::Current();
}

void AsyncTools::SynchronizationContextAwaiter::OnCompleted(std::function<void()> continuation) {
    // Under co_await the context is not null here, because IsCompleted reports a null one as
    // complete. Code that calls OnCompleted directly has to check that first.
    context->Post(std::move(continuation));
}

bool AsyncTools::ThreadPoolContextAwaiter::IsCompleted() const {
    // Any thread but the main one counts as a worker, so code already on a timer or pool thread
    // stays there.
    return !IsMainThread();
}

void AsyncTools::ThreadPoolContextAwaiter::OnCompleted(std::function<void()> continuation) {
    engine::ThreadPool::Shared().Queue(std::move(continuation));
}

namespace {
// Holds its own copy of the operation handle, so the check outlives the awaiter that queued it.
void CheckOperation(engine::AsyncOperation op, std::function<void()> continuation) {
    if (op.IsDone()) {
        continuation();
        return;
    }
    // Not done yet, so the handle and the continuation move into a new queue entry. Each check
    // returns before the next one starts, and a long load does not deepen the stack.
    NextFrameHelper::Enqueue([op, continuation = std::move(continuation)]() mutable {
        CheckOperation(std::move(op), std::move(continuation));
    });
}
}  // namespace

void AsyncTools::AsyncOperationAwaiter::OnCompleted(std::function<void()> continuation) {
    // Checked from the next frame on, even if the operation finishes within this one.
    NextFrameHelper::Enqueue([op = asyncOp, continuation = std::move(continuation)]() mutable {
        CheckOperation(std::move(op), std::move(continuation));
    });
}

engine::Task<> AsyncTools::GetAwaiter(std::vector<engine::Task<>> tasks) {
    for (auto& task : tasks) {
        // Outcomes are the callers' to read; waiting here only needs completion.
        if (!task.IsCompleted()) {
            // Waiting on a separate source rather than on the task keeps a failed task's exception
            // from being rethrown here. Tasks that finish during an earlier wait are skipped when
            // their turn comes.
            engine::TaskCompletionSource<> done;
            task.OnCompleted([done]() mutable { done.TrySetResult(); });
            co_await done.GetTask();
        }
    }
}

AsyncTools::Process AsyncTools::Process::Start(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::invalid_argument("Process::Start: no program given");
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the spawn call. The array has to end
    // with the null added below.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number instead of setting errno, so rc goes into the
    // exception.
    if (rc != 0) throw std::system_error(rc, std::generic_category(), "cannot start " + argv[0]);
    return Process{pid};
}

engine::Task<int> AsyncTools::GetAwaiter(Process process) {
    int status = 0;
    // With WNOHANG the call returns the pid if the child has exited, 0 if it is still running and
    // -1 on error. A successful wait also reaps the child, so its exit code can be collected only
    // once.
    pid_t done = waitpid(process.pid, &status, WNOHANG);
    // A normal exit with 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
    if (done == process.pid) co_return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) throw std::system_error(errno, std::generic_category(), "waitpid");
    // Captured before the handover, since the pool thread would see its own context, not the
    // caller's.
    auto* context = engine::SynchronizationContext::Current();
    engine::TaskCompletionSource<int> exited;
    engine::ThreadPool::Blocking().Queue([pid = process.pid, exited, context]() mutable {
        int st = 0;
        // Stays -1 if the blocking wait fails, for instance because another wait has already
        // reaped the child.
        int code = -1;
        if (waitpid(pid, &st, 0) == pid) code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        if (context) {
            context->Post([exited, code]() mutable { exited.TrySetResult(code); });
        } else {
            exited.TrySetResult(code);
        }
    });
    co_return co_await exited.GetTask();
}

namespace {

std::vector<uint8_t> Download(const std::string& address, const std::stop_token& cancellation) {
    auto schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) throw std::invalid_argument("Not an http(s) address: " + address);
    // Starting past the three separator characters keeps their slashes from being taken for the
    // path. A query string stays in the path, and an address with nothing after the host requests
    // "/".
    auto pathStart = address.find('/', schemeEnd + 3);
    std::string origin = pathStart == std::string::npos ? address : address.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);
    httplib::Client client(origin);
    // Cancellation is noticed only when data arrives or the request ends, so these limits, in
    // seconds, bound how long a silent server holds the thread.
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    std::vector<uint8_t> body;
    auto result = client.Get(path, [&](const char* data, size_t length) {
        // Returning false makes httplib abort the transfer.
        if (cancellation.stop_requested()) return false;
        body.insert(body.end(), data, data + length);
        return true;
    });
    // Tested before the result, because an aborted transfer also comes back as an error and would
    // be reported as a failed download. A stop requested after the last byte discards the body
    // too.
    if (cancellation.stop_requested()) throw engine::TaskCanceledException();
    if (!result)
        throw std::runtime_error("Download of " + address + " failed: " + httplib::to_string(result.error()));
    // httplib does not follow redirects by default, so a 302 fails here as well.
    if (result->status < 200 || result->status >= 300)
        throw std::runtime_error("Download of " + address + " failed with HTTP status " +
                                 std::to_string(result->status));
    return body;
}

}  // namespace

engine::Task<std::vector<uint8_t>> AsyncTools::DownloadAsBytesAsync(std::string address,
                                                                    std::stop_token cancellation) {
    return engine::RunOnThreadPool(
        [address = std::move(address), cancellation] { return Download(address, cancellation); },
        engine::ThreadPool::Blocking());
}

engine::Task<std::string> AsyncTools::DownloadAsStringAsync(std::string address,
                                                            std::stop_token cancellation) {
    return engine::RunOnThreadPool(
        [address = std::move(address), cancellation] {
            auto bytes = Download(address, cancellation);
            // The bytes are copied as received, with no character set conversion.
            return std::string(bytes.begin(), bytes.end());
        },
        engine::ThreadPool::Blocking());
}

void AsyncTools::WhereAmI(const std::string& text) {
    if (IsMainThread()) {
        auto* engine = engine::Engine::Current();
        engine::Log::Info(
            fmt::format("{0}: main thread, frame: {1}", text, engine ? engine->GetTime().FrameCount() : 0));
    } else {
        // A thread id has no portable numeric value, so its hash is logged; it tells threads apart
        // but is not the system's thread number.
        std::hash<std::thread::id> hash;
        engine::Log::Info(
            fmt::format("{0}: background thread, id: {1}", text, hash(std::this_thread::get_id())));
    }
}

}  // namespace corvela
