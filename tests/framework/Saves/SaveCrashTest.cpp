#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

#include "framework/Saves/LevelSave.h"
#include "framework/Saves/detail/DropOlderSavesConverter.h"
#include "framework/Saves/detail/LocalSaveWorker.h"
#include "framework/Saves/detail/SaveConverter.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "framework/Saves/detail/SavePipeline.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

using namespace corvela;

// A saving process and the pipe on which it reports the levels whose saves completed.
class SavingProcess {
public:
    explicit SavingProcess(const std::filesystem::path& dataDir) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        readEnd = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child gets the write end under a fixed number, without the close-on-exec flag.
        posix_spawn_file_actions_adddup2(&actions, fds[1], ChildReportFd);
        const std::string helper = SAVE_CRASH_HELPER;
        const std::string dir = dataDir.string();
        const std::string fd = std::to_string(ChildReportFd);
        char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(dir.c_str()),
                        const_cast<char*>(fd.c_str()), nullptr};
        const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) throw std::runtime_error("cannot start " + helper);
    }
    ~SavingProcess() {
        if (pid > 0) Kill();
        ::close(readEnd);
    }

    /// Waits (up to 60 s) for the first completed save; false when the child ended or never reported.
    bool WaitForFirstSave() {
        while (reports.empty()) {
            pollfd p{readEnd, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return false;
            if (!ReadSome()) return false;
        }
        return true;
    }
    /// SIGKILL, then every report the child made before dying.
    const std::vector<std::int32_t>& Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        while (ReadSome()) {
        }
        return reports;
    }

private:
    static constexpr int ChildReportFd = 3;

    // Reads what is there (blocking once); false at the end of the stream.
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<size_t>(n));
        while (pending.size() >= sizeof(std::int32_t)) {
            std::int32_t level;
            std::memcpy(&level, pending.data(), sizeof level);
            reports.push_back(level);
            pending.erase(0, sizeof level);
        }
        return true;
    }

    pid_t pid = -1;
    int readEnd = -1;
    std::string pending;
    std::vector<std::int32_t> reports;
};

// What the next start of the game reads from the data folder.
SaveParsingResult ReadAtStart(const std::filesystem::path& dataDir) {
    auto converter = std::make_shared<SaveConverter>();
    converter->AddConverter(std::make_shared<DropOlderSavesConverter>(8));
    SavePipeline pipeline(std::make_shared<SavePacker>(), converter, std::make_shared<SaveParser>());
    LocalSaveWorker file(dataDir / "save.dat");
    auto read = pipeline.GetSaveModelAsync(file, std::nullopt);
    if (!read.IsCompleted()) throw std::logic_error("reading the local file completes at once");
    return read.Result();
}

int LevelOf(const SaveParsingResult& read) {
    if (!read.SaveModel) return 0;
    for (const auto& component : read.SaveModel->Components)
        if (auto* level = dynamic_cast<const LevelSave*>(component.get())) return level->Level;
    return 0;
}

}  // namespace

TEST(SaveCrash, KillingTheGameAtRandomMomentsNeverLosesACompletedSave) {
    constexpr int Rounds = 200;
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::mt19937 random(20240501);
    std::int32_t lastCompleted = 0;
    int killedWhileSaving = 0;

    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SavingProcess game(dir.Path());
        // Most kills land in the saving loop; every fifth may land while the game starts up.
        const bool duringStartUp = round % 5 == 4;
        if (!duringStartUp) {
            ASSERT_TRUE(game.WaitForFirstSave());
        }
        // Up to 60 ms: a save costs a few fsyncs, which take tens of milliseconds on a busy disk, and kills
        // must also land after several of them.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        const auto& reports = game.Kill();
        if (reports.size() > 1) ++killedWhileSaving;
        for (const auto level : reports) {
            ASSERT_GT(level, lastCompleted) << "the game restarted from an older save";
            lastCompleted = level;
        }

        const auto read = ReadAtStart(dir.Path());
        ASSERT_FALSE(read.HasErrors);
        ASSERT_GE(LevelOf(read), lastCompleted);
        // "save.dat" itself was always whole: no fallback to the backup was needed.
        ASSERT_TRUE(log->Records().empty()) << log->Records().front().text;
    }
    // Kills that landed after more saves than the first: the loop really was interrupted mid-stream.
    RecordProperty("killedWhileSaving", killedWhileSaving);
    RecordProperty("savesCompleted", lastCompleted);
    EXPECT_GT(killedWhileSaving, 0);
}
