#pragma once
// Writes a save: the document is built, encoded and encrypted on a worker thread; the files are written
// back on the main thread, the local slot under the process-wide save-file lock, then the remote slot.
#include <cstdint>
#include <memory>

#include "detail/ISaveIoWorker.h"
#include "detail/ISavePacker.h"
#include "detail/ISaveParser.h"
#include "detail/MainThreadLock.h"
#include "engine/async/Task.h"
#include "engine/async/ThreadPool.h"
#include "engine/di/Inject.h"
#include "framework/Saves/ISaveWorker.h"

namespace corvela {

/// ISaveWorker. Saves reach the slots in the order they were requested: a save whose packing finishes
/// after a newer save was written is dropped, so an older state never replaces a newer one. A failing
/// step ends that write and is reported to engine::UnhandledErrors. Main thread, except the packing.
class SaveWorker final : public ISaveWorker {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Id(&SaveWorker::localWorker, "Local"),
                                   engine::di::Id(&SaveWorker::remoteWorker, "Remote"),
                                   &SaveWorker::savePacker, &SaveWorker::saveParser,
                                   engine::di::Optional(&SaveWorker::threadPool));
    }

    /// The lock every writer of the save file holds while writing it; awaited on the main thread.
    static detail::MainThreadLock& FileLock();

    void Write(std::shared_ptr<SaveData> saveData) override;
    /// Write() as a task that completes when both slots were written (or the save was dropped as stale).
    engine::Task<> WriteAsync(std::shared_ptr<SaveData> saveData);

    /// Saves whose local write succeeded so far.
    std::uint64_t CompletedSaves() const { return completedSaves; }
    std::uint64_t PendingWrites() const override { return pendingWrites; }
    std::uint64_t FailedWrites() const override { return failedSaves; }
    /// Saves asked for whose writing (or dropping as stale) has not ended yet; main thread.
    std::uint64_t SavesInFlight() const { return pendingWrites; }

private:
    std::shared_ptr<ISaveIoWorker> localWorker;
    std::shared_ptr<ISaveIoWorker> remoteWorker;
    std::shared_ptr<ISavePacker> savePacker;
    std::shared_ptr<ISaveParser> saveParser;
    /// Where packing runs; the shared pool unless one is bound.
    std::shared_ptr<engine::ThreadPool> threadPool;

    std::uint64_t requestedSaves = 0;
    std::uint64_t lastWrittenSave = 0;
    std::uint64_t completedSaves = 0;
    std::uint64_t pendingWrites = 0;
    std::uint64_t failedSaves = 0;
};

}  // namespace corvela
