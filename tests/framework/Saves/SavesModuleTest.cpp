/*
 * Tests of the installed saves module from service to disk, using the real packer, worker and file
 * replacement in a temporary folder. Each SavesHarness stands for one run of the game: its
 * start-up commands load the save into the services, and a service's Changed() asks for a save
 * that is written as frames run. Closing one harness and starting another on the same folder shows
 * what the next run would read. A hook on the file replacement records the bytes left by each
 * completed write.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/async/UnhandledErrors.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/detail/AtomicFileFaults.h"
#include "framework/Saves/SaveDebugOptions.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "tests/framework/Saves/SavesHarness.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using namespace saves_harness;
using Calls = std::vector<std::string>;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as an empty vector, so a missing file and an empty one look
// the same here.
Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the file or replaces its content directly, without the atomic replacement, so files
// planted by a test do not appear in `writes`.
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file bytes of a save holding `components`, as the game writes them.
Bytes PackedSave(std::vector<std::shared_ptr<ISaveComponent>> components) {
    const SaveModel model(SerializationHeader(), std::move(components));
    return SavePacker().Pack(SaveParser().ToJson(model));
}

// The order of these bindings is the order in which the tests expect the services to be loaded.
void BindThreeServices(engine::di::Container& c) {
    c.Bind<LevelService>().AsSingle();
    c.Bind<WalletService>().AsSingle();
    c.Bind<AdsService>().AsSingle();
}

// A data folder, the log, and every completed replacement of a file recorded with the bytes it left.
class SavesModuleTest : public ::testing::Test {
protected:
    SavesModuleTest() {
        engine::detail::SetAtomicWriteFault([this](engine::detail::AtomicWriteStep step) {
            // Reads the main file at the moment its replacement is done, so `writes` gains one
            // entry per slot write, not one per save.
            if (step == engine::detail::AtomicWriteStep::Replaced) writes.push_back(ReadBytes(SaveFile()));
        });
    }
    ~SavesModuleTest() override {
        // The hook refers to this fixture, so it is removed before the members are destroyed.
        engine::detail::SetAtomicWriteFault(nullptr);
        // The folder goes away with the test: its flushes must not fail later, in another test's log.
        engine::FinishDeferredFlushes();
    }

    std::filesystem::path SaveFile() const { return dir.Path() / "save.dat"; }
    std::filesystem::path BackupFile() const { return dir.Path() / "save.dat.bak"; }

    // Returns a run that has finished its start-up commands. It is held by pointer so that a test
    // can end the run with reset() before starting the next one.
    std::unique_ptr<SavesHarness> Start(
        const std::function<void(engine::di::Container&)>& bind = BindThreeServices) {
        auto harness = std::make_unique<SavesHarness>(dir.Path(), bind);
        harness->StartUp();
        return harness;
    }
    // The level a new run reads from the data folder.
    int LevelOnDisk() {
        // Starts a whole second run, so a test that has its own run open closes it first.
        auto next = Start();
        return next->Get<LevelService>()->state.Level;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::vector<Bytes> writes;
};

}  // namespace

// With no file and no backup, each service prepares its initial value and receives it through
// Deserialize. There are no post-load calls, and loading by itself creates no file.
TEST_F(SavesModuleTest, FirstLaunchPreparesEveryServiceAndWritesNothing) {
    auto game = Start();
    EXPECT_EQ(game->log->calls, (Calls{"LevelSave.PrepareInitial", "LevelSave.Deserialize",
                                       "WalletSave.PrepareInitial", "WalletSave.Deserialize",
                                       "AdDisableSaveData.PrepareInitial", "AdDisableSaveData.Deserialize"}));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

// The three requests come from two services with no frame between them, so they must collapse into
// a single save.
TEST_F(SavesModuleTest, ThreeRequestsInOneFrameMakeOneSaveWrittenOncePerSlot) {
    auto game = Start();
    game->Get<LevelService>()->state = LevelSave(4);
    game->Get<LevelService>()->Changed();
    game->Get<WalletService>()->Changed();
    game->Get<LevelService>()->Changed();
    ASSERT_TRUE(game->WaitForSaves(1));
    // Extra frames give an unwanted second save the chance to appear before the writes are
    // counted.
    game->runner.RunFrames(5);

    ASSERT_EQ(writes.size(), 2u);  // the local slot, then the remote slot on the same file
    EXPECT_EQ(writes[0], writes[1]);
    EXPECT_EQ(game->CompletedSaves(), 1u);
    // Ends this run before LevelOnDisk starts another on the same folder.
    game.reset();
    EXPECT_EQ(LevelOnDisk(), 4);
}

// Runs the start-up commands one at a time, to make a request after the save has been applied but
// before saving is unblocked.
TEST_F(SavesModuleTest, RequestsBeforeUnblockingAreDroppedAndLaterOnesWritten) {
    SavesHarness game(dir.Path(), BindThreeServices);
    game.RunCommand<StartProcessingSavesCommand>();
    game.RunCommand<WaitAndApplySaveCommand>();
    game.Get<LevelService>()->state = LevelSave(2);
    game.Get<LevelService>()->Changed();
    game.runner.Step();
    // The warning ends with the reasons that block saving at that moment; here that is only the
    // initial one.
    EXPECT_TRUE(log->Has(engine::LogLevel::Warning, "Save was not performed - Initial"));
    EXPECT_TRUE(writes.empty());

    // Dropped, not deferred: unblocking alone writes nothing.
    game.RunCommand<TryUnblockSavesCommand>();
    game.runner.RunFrames(3);
    EXPECT_TRUE(writes.empty());

    game.Get<LevelService>()->Changed();
    ASSERT_TRUE(game.WaitForSaves(1));
    // One save gives two entries because both slots write the same file. The dropped request would
    // have made it four.
    EXPECT_EQ(writes.size(), 2u);
}

// The initial block and the debug block are independent: saving works only when neither is set,
// and lifting one leaves the other in force.
TEST_F(SavesModuleTest, DebugToggleBlocksSavingUntilSwitchedBackOn) {
    SavesHarness game(dir.Path(), BindThreeServices);
    auto initializer = SavesInstaller().ModuleInitializer();
    // The initializer comes from a separate installer, so it is injected from the game's container
    // to act on the services of this run.
    initializer->InjectMembers(*game.container);
    initializer->Prepare();
    const auto& toggles = game.Get<SaveDebugOptions>()->Toggles();
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_EQ(toggles[0].name, "Enable saves");
    // The toggle shows its own block only: it reads as on although start-up has not yet lifted the
    // initial one.
    EXPECT_TRUE(toggles[0].get());

    game.RunCommand<StartProcessingSavesCommand>();
    game.RunCommand<WaitAndApplySaveCommand>();
    toggles[0].set(false);
    EXPECT_FALSE(toggles[0].get());
    auto level = game.Get<LevelService>();
    level->Changed();
    game.runner.Step();
    EXPECT_TRUE(log->Has(engine::LogLevel::Warning, "Save was not performed - Initial,Debug"));

    // Lifts the initial block only, so the next warning names Debug alone.
    game.RunCommand<TryUnblockSavesCommand>();
    level->Changed();
    game.runner.Step();
    EXPECT_TRUE(log->Has(engine::LogLevel::Warning, "Save was not performed - Debug"));
    EXPECT_TRUE(writes.empty());

    toggles[0].set(true);
    level->Changed();
    ASSERT_TRUE(game.WaitForSaves(1));
    // Switching on when nothing blocks is quiet.
    toggles[0].set(true);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SavesModuleTest, NextRunContinuesFromTheLastSave) {
    {
        auto game = Start();
        auto level = game->Get<LevelService>();
        // Saves levels 10, 20 and 30. The completed count grows over the whole run, so waiting for
        // n makes each save finish before the state changes again.
        for (int n = 1; n <= 3; ++n) {
            level->state = LevelSave(n * 10);
            level->Changed();
            ASSERT_TRUE(game->WaitForSaves(static_cast<std::uint64_t>(n)));
        }
    }
    auto next = Start();
    EXPECT_EQ(next->Get<LevelService>()->state, LevelSave(30));
    // All three components were in the file, so nothing is prepared; each service is deserialized
    // first, and the post-load calls come after all of them.
    EXPECT_EQ(next->log->calls,
              (Calls{"LevelSave.Deserialize", "WalletSave.Deserialize", "AdDisableSaveData.Deserialize",
                     "LevelSave.OnPostLoad", "WalletSave.OnPostLoad", "AdDisableSaveData.OnPostLoad"}));
}

// A missing component affects only its own service: the wallet is prepared in its usual place in
// the order, and all three services still get their post-load call.
TEST_F(SavesModuleTest, SaveWithoutWalletPreparesOnlyTheWallet) {
    WriteBytes(SaveFile(),
               PackedSave({std::make_shared<LevelSave>(5), std::make_shared<AdDisableSaveData>(true)}));
    auto game = Start();
    EXPECT_EQ(game->log->calls,
              (Calls{"LevelSave.Deserialize", "WalletSave.PrepareInitial", "WalletSave.Deserialize",
                     "AdDisableSaveData.Deserialize", "LevelSave.OnPostLoad", "WalletSave.OnPostLoad",
                     "AdDisableSaveData.OnPostLoad"}));
    EXPECT_EQ(game->Get<LevelService>()->state, LevelSave(5));
    EXPECT_EQ(game->Get<AdsService>()->state, AdDisableSaveData(true));
}

TEST_F(SavesModuleTest, AFailingServiceStopsTheServicesAfterItAndStartUpGoesOn) {
    WriteBytes(SaveFile(),
               PackedSave({std::make_shared<LevelSave>(5), std::make_shared<AdDisableSaveData>(true),
                           std::make_shared<WalletSave>(WalletSave({{"coins", 3.0, 1.0}}))}));
    // The failing service is bound in the middle, so one service precedes it and one follows it.
    auto game = Start([](engine::di::Container& c) {
        c.Bind<LevelService>().AsSingle();
        c.Bind<BrokenAdsService>().AsSingle();
        c.Bind<WalletService>().AsSingle();
    });
    // The level keeps what it loaded, but not even it is post-loaded, because the failure ends the
    // load before that stage.
    EXPECT_EQ(game->log->calls, (Calls{"LevelSave.Deserialize", "AdDisableSaveData.Deserialize"}));
    EXPECT_EQ(game->Get<LevelService>()->state, LevelSave(5));
    // The file holds a wallet with coins, so an empty wallet shows that its turn never came.
    EXPECT_EQ(game->Get<WalletService>()->state, WalletSave());
    // The failure is logged instead of thrown out of the start-up command, otherwise Start() would
    // have thrown.
    EXPECT_TRUE(log->Has(engine::LogLevel::Error, "Critical error occured during save applying"));
    EXPECT_TRUE(log->Contains("Could not insert into saves_harness::BrokenAdsService"));
}

TEST_F(SavesModuleTest, CorruptedSaveWithoutBackupStartsFreshAndSavingWorks) {
    WriteBytes(SaveFile(), Bytes{0x13, 0x37, 0x00, 0x42, 0x99});
    {
        auto game = Start();
        EXPECT_EQ(game->log->calls.front(), "LevelSave.PrepareInitial");
        // Six calls are three services with a prepare and a deserialize each, the same as on a
        // first launch.
        EXPECT_EQ(game->log->calls.size(), 6u);
        size_t slotErrors = 0;
        for (const auto& text : log->Texts(engine::LogLevel::Error))
            if (text.starts_with("Error while processing save by corvela::LocalSaveWorker: ")) ++slotErrors;
        // Both slots read the same damaged file, so each reports its own error.
        EXPECT_EQ(slotErrors, 2u);  // one per slot

        game->Get<LevelService>()->state = LevelSave(2);
        game->Get<LevelService>()->Changed();
        ASSERT_TRUE(game->WaitForSaves(1));
    }
    // The new save has replaced the unreadable file, so the next run loads normally.
    EXPECT_EQ(LevelOnDisk(), 2);
}

TEST_F(SavesModuleTest, DamagedSaveFallsBackToItsBackupWhichTheNextSaveKeeps) {
    // Each main file is unusable in its own way; none may cost the progress in the backup, and none may
    // ever become the backup.
    struct Case {
        const char* name;
        // Puts the main file into its bad state; it runs after the backup has been written.
        std::function<void(const std::filesystem::path&)> damage;
        // Whether a new save can replace what the damage left. It is false only for the folder.
        bool writable;
    };
    // The content is captured by value because the returned function is called long after this
    // argument is gone.
    const auto bytes = [](Bytes content) {
        return [content](const std::filesystem::path& f) { WriteBytes(f, content); };
    };
    // These files unpack without trouble but hold a level below 1, so they show that a readable
    // save with an unacceptable value is also passed over for the backup.
    const auto level = [](int n) {
        return [n](const std::filesystem::path& f) {
            WriteBytes(f, PackedSave({std::make_shared<LevelSave>(n)}));
        };
    };
    const Case cases[] = {
        {"undecodable", bytes(Bytes(64, 0xEE)), true},
        {"empty", bytes(Bytes{}), true},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, false},
        {"level 0", level(0), true},
        {"level -1", level(-1), true},
        {"level INT_MIN", level(std::numeric_limits<int>::min()), true},
    };
    const auto good = PackedSave({std::make_shared<LevelSave>(9)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left under this name, be it a file or a folder.
        std::filesystem::remove_all(SaveFile());
        WriteBytes(BackupFile(), good);
        c.damage(SaveFile());
        {
            auto game = Start();
            // Level 9 exists only in the backup, so this shows where the state was loaded from.
            EXPECT_EQ(game->Get<LevelService>()->state, LevelSave(9));
            game->Get<LevelService>()->state = LevelSave(10);
            game->Get<LevelService>()->Changed();
            auto worker = game->Get<ISaveWorker>();
            // Waits for either outcome. In the folder case no save completes, so waiting for
            // completed saves alone would run into the time limit.
            ASSERT_TRUE(game->RunUntil([&] { return game->CompletedSaves() + worker->FailedWrites() >= 1; }));
            EXPECT_EQ(worker->FailedWrites(), c.writable ? 0u : 1u);
        }
        // The bytes are compared, not just the level: the save that replaced the bad main file
        // must not have moved that file into the backup.
        EXPECT_EQ(ReadBytes(BackupFile()), good);
        // Where the write succeeded, the next run reads the new level 10. With the folder still in
        // the way it falls back to the backup again and gets 9.
        EXPECT_EQ(LevelOnDisk(), c.writable ? 10 : 9);
    }
}

TEST_F(SavesModuleTest, MissingSaveWithABackupContinuesFromTheBackup) {
    // What a crash between the two renames of a move-away-then-move-in replacement leaves behind.
    WriteBytes(BackupFile(), PackedSave({std::make_shared<LevelSave>(3)}));
    // There is no main file at all, so level 3 can come only from the backup.
    EXPECT_EQ(LevelOnDisk(), 3);
}

// Saves level 1 normally, makes the write of level 2 fail, then lets level 3 through, to show that
// a failure neither counts as completed nor stops later saves.
TEST_F(SavesModuleTest, FailedWriteKeepsThePreviousSaveAndTheNextRequestTriesAgain) {
    auto game = Start();
    auto level = game->Get<LevelService>();
    level->state = LevelSave(1);
    level->Changed();
    ASSERT_TRUE(game->WaitForSaves(1));

    // Read on the flushing thread.
    std::atomic<bool> failing{true};
    // Takes the place of the fixture's recording hook, so from here on `writes` gets no new
    // entries and the test relies on counts and the log.
    engine::detail::SetAtomicWriteFault([&](engine::detail::AtomicWriteStep step) {
        if (failing && step == engine::detail::AtomicWriteStep::BackupKept)
            throw std::runtime_error("disk full");
    });
    level->state = LevelSave(2);
    level->Changed();
    // A failed save adds nothing to the completed count, so the wait watches the log instead: two
    // errors, one from each slot.
    ASSERT_TRUE(game->RunUntil([&] { return log->Texts(engine::LogLevel::Error).size() >= 2; }));
    EXPECT_EQ(game->CompletedSaves(), 1u);
    for (const auto& text : log->Texts(engine::LogLevel::Error))
        EXPECT_TRUE(text.starts_with("Could not write save file"));

    // Clearing the flag lets writes through again while the hook stays installed.
    failing = false;
    level->state = LevelSave(3);
    level->Changed();
    ASSERT_TRUE(game->WaitForSaves(2));
    game.reset();
    EXPECT_EQ(LevelOnDisk(), 3);
}

// The missing component is found while the save is being collected, so the request fails before
// anything reaches the disk, and the next request starts afresh.
TEST_F(SavesModuleTest, AServiceGivingNoComponentFailsThatSaveOnlyAsAnUnhandledError) {
    class SilentService final : public WalletService {
    public:
        static auto Inject() { return WalletService::Inject(); }
        std::shared_ptr<WalletSave> Serialize() const override {
            return silent ? nullptr : WalletService::Serialize();
        }
        // Starts out silent because the container creates the service; the test can switch it only
        // after start-up, which on a first launch prepares state without needing Serialize.
        bool silent = true;
    };
    std::vector<std::string> unhandled;
    auto previous = engine::UnhandledErrors::SetHandler(
        [&](std::exception_ptr error) { unhandled.push_back(engine::Log::Describe(error)); });
    auto game = Start([](engine::di::Container& c) {
        c.Bind<LevelService>().AsSingle();
        c.Bind<SilentService>().AsSingle();
    });
    game->Get<LevelService>()->Changed();
    // A save that fails this early never completes, so a fixed number of frames is run instead of
    // waiting for a count.
    game->runner.RunFrames(3);
    // Put back before the checks, since a failed ASSERT returns at once and would leave a handler
    // that refers to this test's locals.
    engine::UnhandledErrors::SetHandler(previous);
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].find("Null came from"), std::string::npos);
    EXPECT_TRUE(writes.empty());

    game->Get<SilentService>()->silent = false;
    game->Get<LevelService>()->Changed();
    // The earlier failure has not blocked the worker: the same request now yields a completed
    // save.
    EXPECT_TRUE(game->WaitForSaves(1));
}

// Each rejected case gives exactly one message, even when more than one number is wrong.
TEST(SavesInstaller, ChecksTheVersionAssetOneErrorAtATime) {
    struct Case {
        const char* asset;  // nullptr: no asset at all
        const char* error;  // nullptr: verified
    };
    // The order of the two numbers and their sign are separate rules. 7 with minimum 8 breaks the
    // order; 0 with minimum -3 keeps the order but is not positive; 9 with minimum 0 fails because
    // the minimum must be positive too; 9 with minimum 8 meets both.
    const Case cases[] = {
        {nullptr,
         "Please, add SerializationVersion asset to Resources/Settings via Create menu "
         "(Corvela/Saves/Serialization "
         "Version)"},
        {R"({"currentVersion": 7, "minimumVersion": 8})",
         "Current serialization version is less than minimum"},
        {R"({"currentVersion": 0, "minimumVersion": -3})",
         "Serialization version is less than or equal to 0. Please make sure version is positive number"},
        {R"({"currentVersion": 9, "minimumVersion": 0})",
         "Serialization version is less than or equal to 0. Please make sure version is positive number"},
        {R"({"currentVersion": 9, "minimumVersion": 8})", nullptr},
    };
    for (const auto& c : cases) {
        testing_support::TempDir resources;
        if (c.asset) {
            // The installer looks for the asset in the Settings folder under the resource root it
            // is given, so each case gets a root of its own.
            std::filesystem::create_directories(resources.Path() / "Settings");
            std::ofstream(resources.Path() / "Settings" / "SerializationVersion.json") << c.asset;
        }
        SavesInstaller installer(resources.Path());
        const auto result = installer.Verify();
        SCOPED_TRACE(c.asset ? c.asset : "no asset");
        if (!c.error) {
            EXPECT_TRUE(result.Verified());
            // A verified result has no errors to compare, so the checks below are skipped.
            continue;
        }
        ASSERT_FALSE(result.Verified());
        EXPECT_EQ(*result.Errors(), std::vector<std::string>{c.error});
    }
    // The resource folder used by the tests must itself hold an acceptable version asset.
    EXPECT_TRUE(SavesInstaller(testing_support::ResourcesDir()).Verify().Verified());
}
