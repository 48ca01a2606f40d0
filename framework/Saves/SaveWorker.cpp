#include "framework/Saves/SaveWorker.h"

#include <exception>
#include <stdexcept>

#include "framework/AsyncTools/AsyncTools.h"
#include "framework/Saves/detail/SavePipeline.h"

namespace corvela {

namespace {

// Counts a write as pending for as long as its coroutine lives, whichever way it ends.
struct PendingWrite {
    explicit PendingWrite(std::uint64_t& count) : count(count) { ++count; }
    ~PendingWrite() { --count; }
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;
    std::uint64_t& count;
};

// Releases the lock when the write's coroutine ends, whichever way it ends.
struct Held {
    explicit Held(detail::MainThreadLock& lock) : lock(lock) {}
    ~Held() { lock.Unlock(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    detail::MainThreadLock& lock;
};

}  // namespace

detail::MainThreadLock& SaveWorker::FileLock() {
    // Waiters resume from the main queue, not inside the write that releases the lock.
    static detail::MainThreadLock lock([](std::coroutine_handle<> waiting) {
        if (auto* main = AsyncTools::MainThreadContext()) {
            main->Post([waiting] { waiting.resume(); });
        } else {
            waiting.resume();
        }
    });
    return lock;
}

void SaveWorker::Write(std::shared_ptr<SaveData> saveData) {
    WriteAsync(std::move(saveData)).Forget();
}

engine::Task<> SaveWorker::WriteAsync(std::shared_ptr<SaveData> saveData) {
    if (!saveData || !saveData->Result())
        throw std::invalid_argument("SaveWorker::Write: the save has no model");
    const PendingWrite pending(pendingWrites);
    const std::uint64_t sequence = ++requestedSaves;

    auto packer = savePacker;
    auto parser = saveParser;
    auto& pool = threadPool ? *threadPool : engine::ThreadPool::Shared();
    auto packing = engine::RunOnThreadPool(
        [packer, parser, saveData] { return PackSaveModel(*packer, *parser, *saveData->Result()); }, pool);
    std::vector<std::uint8_t> raw;
    std::exception_ptr packingFailed;
    try {
        raw = co_await packing;
    } catch (...) {
        packingFailed = std::current_exception();
    }
    co_await AsyncTools::ToMainThread();
    if (packingFailed) std::rethrow_exception(packingFailed);

    // Both slots are written on the main thread. A slot may finish its write on a later frame: the lock is
    // awaited, never blocked on, so the frames go on while a newer save waits for the older one's write.
    co_await FileLock().Lock();
    const Held held(FileLock());
    // Packing runs in parallel: a save that took longer than a newer one must not overwrite it.
    if (sequence < lastWrittenSave) co_return;
    lastWrittenSave = sequence;

    auto localWrite = localWorker->Write(raw, std::nullopt);
    const bool written = co_await localWrite;
    ++(written ? completedSaves : failedSaves);
    auto remoteWrite = remoteWorker->Write(raw, std::nullopt);
    co_await remoteWrite;
}

}  // namespace corvela
