#include "framework/Saves/SaveWorker.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <stdexcept>

#include "framework/AsyncTools/AsyncTools.h"

namespace corvela {

std::mutex& SaveWorker::FileLock() {
    static std::mutex lock;
    return lock;
}

void SaveWorker::Write(std::shared_ptr<SaveData> saveData) {
    WriteAsync(std::move(saveData)).Forget();
}

engine::Task<> SaveWorker::WriteAsync(std::shared_ptr<SaveData> saveData) {
    if (!saveData || !saveData->Result())
        throw std::invalid_argument("SaveWorker::Write: the save has no model");
    const std::uint64_t sequence = ++requestedSaves;

    auto packer = savePacker;
    auto parser = saveParser;
    auto& pool = threadPool ? *threadPool : engine::ThreadPool::Shared();
    auto packing = engine::RunOnThreadPool(
        [packer, parser, saveData] { return packer->Pack(parser->ToJson(*saveData->Result())); }, pool);
    std::vector<std::uint8_t> raw;
    std::exception_ptr packingFailed;
    try {
        raw = co_await packing;
    } catch (...) {
        packingFailed = std::current_exception();
    }
    co_await AsyncTools::ToMainThread();
    // Counted (on the main thread) on every way out below, so whoever waits for the saves to land is not
    // left waiting.
    struct Ended {
        std::uint64_t& count;
        ~Ended() { ++count; }
    } ended{endedSaves};
    if (packingFailed) std::rethrow_exception(packingFailed);

    // Packing runs in parallel: a save that took longer than a newer one must not overwrite it.
    if (sequence < lastWrittenSave) co_return;
    lastWrittenSave = sequence;

    // Both writes run on the main thread; the lock keeps any other writer of the file out meanwhile. The
    // local worker completes within the call, so the lock is taken and released on this thread.
    bool written = false;
    {
        std::unique_lock lock(FileLock());
        auto localWrite = localWorker->Write(raw, std::nullopt);
        written = co_await localWrite;
    }
    if (written) ++completedSaves;
    auto remoteWrite = remoteWorker->Write(raw, std::nullopt);
    co_await remoteWrite;
}

}  // namespace corvela
