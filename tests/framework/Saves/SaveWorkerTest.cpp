/*
 * Tests of SaveWorker on a headless engine, with recording fakes in place of the two storage slots
 * and the packer. A save handed to Write or WriteAsync is packed on a pool thread, comes back to
 * the main thread as the runner steps frames, and is written to the local slot and then the remote
 * one. The fakes share one Board, which records the bytes and lets a test hold back or fail the
 * local slot. Because packing runs in real time, the tests step frames until a condition holds,
 * with a limit of 30 seconds.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/UnhandledErrors.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/SaveParser.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Shared by the fakes: what was written, and a way to wait for it from a worker thread.
struct Board {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> localWrites;
    std::vector<Bytes> remoteWrites;
    // What the local fake reports for a write that is not deferred; the remote fake reports
    // success whatever this says.
    bool localResult = true;
    // When set, local writes complete only when the test completes them, as a slot that finishes on a
    // later frame does.
    bool deferLocal = false;
    // One source per deferred local write, in the order the writes began, so front() belongs to
    // the oldest.
    std::vector<engine::TaskCompletionSource<bool>> deferredLocal;

    // Searches the whole history, so a write made before the call counts too. The wait releases
    // the mutex, which lets Write record meanwhile; the result is false after 30 seconds without a
    // match.
    bool WaitForLocalWrite(const Bytes& bytes) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(localWrites.begin(), localWrites.end(), bytes) != localWrites.end();
        });
    }
};

class RecordingWorker final : public ISaveIoWorker {
public:
    RecordingWorker(std::shared_ptr<Board> board, bool local) : board(std::move(board)), local(local) {}
    engine::Task<std::optional<Bytes>> Read(std::optional<std::string>) override {
        return engine::Task<std::optional<Bytes>>::FromResult(std::nullopt);
    }
    engine::Task<bool> Write(std::span<const std::uint8_t> data, std::optional<std::string>) override {
        std::lock_guard lock(board->mutex);
        (local ? board->localWrites : board->remoteWrites).emplace_back(data.begin(), data.end());
        // The bytes are recorded before the outcome is chosen, so a write that reports failure or
        // is still unfinished already shows on the board.
        board->changed.notify_all();
        if (local && board->deferLocal) return board->deferredLocal.emplace_back().GetTask();
        return engine::Task<bool>::FromResult(!local || board->localResult);
    }

private:
    std::shared_ptr<Board> board;
    bool local;
};

// "Packs" a save into one byte, its level. Level 1 waits until level 2 has been written; a negative level
// fails.
class LevelPacker final : public ISavePacker {
public:
    explicit LevelPacker(std::shared_ptr<Board> board) : board(std::move(board)) {}
    Bytes Pack(const nlohmann::ordered_json& json) const override {
        const int level = json.at("LevelSave").at("Level").get<int>();
        if (level < 0) throw std::runtime_error("cannot pack");
        // This blocks a pool thread until the main thread has written level 2, so the test must
        // keep stepping frames and the pool needs a second thread to pack level 2.
        if (level == 1 && !board->WaitForLocalWrite(Bytes{2}))
            throw std::runtime_error("level 2 never written");
        return Bytes{static_cast<std::uint8_t>(level)};
    }
    std::optional<nlohmann::ordered_json> Unpack(std::span<const std::uint8_t>) const override { return {}; }

private:
    std::shared_ptr<Board> board;
};

class SaveWorkerTest : public ::testing::Test {
protected:
    SaveWorkerTest() {
        // Done before the container makes the worker, so that main-thread work goes to the queue
        // of the engine that the runner steps.
        AsyncTools::Initialize(&engineInstance.GetMainQueue());
        // Both slots are bound under the same interface and are told apart only by their id.
        container.Bind<ISaveIoWorker>()
            .FromInstance(std::make_shared<RecordingWorker>(board, true))
            .WithId("Local");
        container.Bind<ISaveIoWorker>()
            .FromInstance(std::make_shared<RecordingWorker>(board, false))
            .WithId("Remote");
        container.Bind<ISavePacker>().FromInstance(std::make_shared<LevelPacker>(board));
        container.Bind<ISaveParser>().To<SaveParser>().AsSingle();
        container.BindInstance(pool);
        container.Bind<SaveWorker>().AsSingle();
        worker = container.Resolve<SaveWorker>();
    }

    static std::shared_ptr<SaveData> SaveAt(int level) {
        return std::make_shared<LocalSaveData>(
            SaveModel(SerializationHeader(), {std::make_shared<LevelSave>(level)}));
    }
    // Gives false when time runs out. A task that failed also counts as completed, so a test that
    // needs success must call Result() as well.
    bool RunUntilDone(const std::vector<engine::Task<>>& tasks) {
        return testing_support::StepUntilRealTime(
            runner,
            [&] {
                return std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); });
            },
            30.0);
    }

    testing_support::LogCapture log;
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance};
    std::shared_ptr<Board> board = std::make_shared<Board>();
    // Two workers, so an older save can still be packing when a newer one is written.
    std::shared_ptr<engine::ThreadPool> pool = std::make_shared<engine::ThreadPool>(2);
    engine::di::Container container;
    std::shared_ptr<SaveWorker> worker;
};

}  // namespace

// Level 1 cannot finish packing until level 2 is on the board, which forces the order: 2 is
// written first, then 1 arrives late and must be dropped.
TEST_F(SaveWorkerTest, AnOlderSaveFinishingLastIsNotWrittenOverANewerOne) {
    auto older = worker->WriteAsync(SaveAt(1));
    auto newer = worker->WriteAsync(SaveAt(2));
    // The older one may already have been dropped on its packing thread; the newer is still waiting for a
    // frame to be written on.
    EXPECT_GE(worker->SavesInFlight(), 1u);
    ASSERT_TRUE(RunUntilDone({older, newer}));
    EXPECT_EQ(worker->SavesInFlight(), 0u) << "the dropped one has ended too";
    // Being dropped is not an error: the older task ends without throwing, and only the newer save
    // counts as completed.
    older.Result();
    newer.Result();
    EXPECT_EQ(board->localWrites, std::vector<Bytes>{Bytes{2}});
    EXPECT_EQ(board->remoteWrites, std::vector<Bytes>{Bytes{2}});
    EXPECT_EQ(worker->CompletedSaves(), 1u);
}

// The local slot reports false, yet the remote slot still receives level 5. The completed count
// stays 0 because it follows the local result.
TEST_F(SaveWorkerTest, RemoteSlotIsWrittenEvenWhenTheLocalWriteFails) {
    board->localResult = false;
    auto save = worker->WriteAsync(SaveAt(5));
    ASSERT_TRUE(RunUntilDone({save}));
    EXPECT_EQ(board->localWrites, std::vector<Bytes>{Bytes{5}});
    EXPECT_EQ(board->remoteWrites, std::vector<Bytes>{Bytes{5}});
    EXPECT_EQ(worker->CompletedSaves(), 0u);
}

TEST_F(SaveWorkerTest, APackingFailureEndsThatWriteAsAnUnhandledError) {
    // The handler locks this mutex because the error may be reported from a thread other than the
    // one running the test.
    std::mutex mutex;
    std::vector<std::string> unhandled;
    auto previous = engine::UnhandledErrors::SetHandler([&](std::exception_ptr error) {
        std::lock_guard lock(mutex);
        unhandled.push_back(engine::Log::Describe(error));
    });
    // Write returns no task to carry the exception, so a packing failure can surface only through
    // the unhandled error handler.
    worker->Write(SaveAt(-1));
    auto after = worker->WriteAsync(SaveAt(6));
    ASSERT_TRUE(RunUntilDone({after}));
    // The error may arrive after the second save has finished, so frames go on until it is seen or
    // the deadline passes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex);
            if (!unhandled.empty()) break;
        }
        runner.Step();
    }
    // The handler refers to locals of this test, so the previous one is put back before they go
    // out of scope.
    engine::UnhandledErrors::SetHandler(previous);
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].find("cannot pack"), std::string::npos);
    EXPECT_EQ(board->localWrites, std::vector<Bytes>{Bytes{6}});
    EXPECT_EQ(worker->SavesInFlight(), 0u) << "a failed save is over too";
}

TEST_F(SaveWorkerTest, ASlotFinishingOnALaterFrameHoldsTheNextSaveBackWithoutBlockingTheFrames) {
    board->deferLocal = true;
    auto first = worker->WriteAsync(SaveAt(3));
    ASSERT_TRUE(testing_support::StepUntilRealTime(
        runner, [&] { return board->localWrites.size() == 1; }, 30.0));
    auto second = worker->WriteAsync(SaveAt(4));
    // The second save is packed and back on the main thread; frames go on while it waits for the slot.
    ASSERT_TRUE(testing_support::StepUntilRealTime(
        runner,
        [&] {
            // Together these show that the second save has got as far as it can: packing is over,
            // no main-thread work is queued, and both saves are still counted as pending.
            return pool->Idle() && engineInstance.GetMainQueue().Pending() == 0 &&
                   worker->PendingWrites() == 2;
        },
        30.0));
    for (int frame = 0; frame < 5; ++frame) runner.Step();
    EXPECT_EQ(board->localWrites, std::vector<Bytes>{Bytes{3}})
        << "no second write while the first is unfinished";
    EXPECT_FALSE(second.IsCompleted());

    // Finishing the first local write lets the first save go on and frees the slot for the second.
    board->deferredLocal.front().SetResult(true);
    // A second deferred source means that the write of level 4 has begun; back() is then its
    // source.
    ASSERT_TRUE(testing_support::StepUntilRealTime(
        runner, [&] { return board->deferredLocal.size() == 2; }, 30.0));
    board->deferredLocal.back().SetResult(true);
    ASSERT_TRUE(RunUntilDone({first, second}));
    EXPECT_EQ(board->localWrites, (std::vector<Bytes>{Bytes{3}, Bytes{4}}));
    EXPECT_EQ(board->remoteWrites, (std::vector<Bytes>{Bytes{3}, Bytes{4}}));
    EXPECT_EQ(worker->CompletedSaves(), 2u);
    EXPECT_EQ(worker->PendingWrites(), 0u);
}
