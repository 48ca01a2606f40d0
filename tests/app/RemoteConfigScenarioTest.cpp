// The drowsel executable started headless as the phone build, against a loopback remote-config server and
// with no server reachable.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "framework/Configs/CacheSaver.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "tests/sdk/FirebaseRemoteConfig/LoopbackServer.h"
#include "tests/support/TestSupport.h"

// Starts the built drowsel program as a child process and judges it from outside, by its exit
// code, its console text and the files it leaves behind. Each test makes a temporary data folder,
// most set up a loopback server, a refusing port or a held lock, and then RunDrowsel blocks until
// the child has ended. After that the tests read drowsel.log, the analytics outbox, cache.dat or
// save.dat from the same folder. The folder is the state shared between runs, so a test that
// starts drowsel twice on it sees what the first run persisted.
extern char** environ;

namespace {

// What is left of one finished run. `exitCode` stays -1 when the process could not be started, and
// is also -1 when a signal ended it, so -1 never stands for a normal exit.
struct DrowselRun {
    int exitCode = -1;
    std::string log;
    /// What it printed (stdout and stderr).
    std::string console;
};

// Gives an empty string when the file cannot be opened, so a run that wrote no log yields an empty
// `log` instead of an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs drowsel with `arguments` and its data in `data`; waits at most two minutes (generous: a loaded
/// machine under sanitizers), killing it then. With `ownArguments`, `arguments` are the whole command line
/// (the console still goes to `data`).
DrowselRun RunDrowsel(const testing_support::TempDir& data, const std::vector<std::string>& arguments,
                      bool ownArguments = false) {
    std::vector<std::string> argv{DROWSEL_EXECUTABLE};
    // The defaults go in front of the test's own arguments; with `ownArguments` even the data
    // folder must be named by the caller.
    if (!ownArguments)
        argv.insert(argv.end(), {"--headless", "--frames", "300", "--platform", "android", "--data-dir",
                                 data.Path().string()});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // posix_spawn takes mutable char pointers ended by a null one. They point into the strings of
    // `argv`, so `argv` must not change or go away between here and the spawn.
    std::vector<char*> raw;
    for (auto& argument : argv) raw.push_back(argument.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string console = (data.Path() / "console.txt").string();
    // The order matters: stdout is opened on the file first, then stderr is made a duplicate of
    // it. Both then share one file offset, so neither stream overwrites the other's text.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The child gets this process's environment, which is how a variable set with setenv before
    // the call reaches drowsel.
    const int spawned = posix_spawn(&pid, raw[0], &files, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    DrowselRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << raw[0];
        return run;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // With WNOHANG, waitpid returns 0 while the child still runs. Once it has ended, the call
    // returns its pid, fills `status` and reaps it, which ends the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This blocking wait reaps the killed child and stores its signal status, so the exit
            // code below becomes -1.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "drowsel did not end in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadText(data.Path() / "drowsel.log");
    run.console = ReadText(console);
    return run;
}

/// The cached value of `key` in the run's "cache.dat", or none.
std::optional<corvela::Config> Cached(const testing_support::TempDir& data, const std::string& key) {
    // Binary mode and stream-buffer iterators hand the bytes to Decode unchanged, with no
    // whitespace skipped. A missing cache.dat and an absent key both come back as none.
    std::ifstream in(data.Path() / "cache.dat", std::ios::binary);
    if (!in) return std::nullopt;
    const auto save =
        corvela::CacheSaver::Decode(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    for (const auto& [k, config] : save.configs)
        if (k == key) return config;
    return std::nullopt;
}

bool Contains(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

}  // namespace

TEST(RemoteConfigScenario, ServedLevelSettingsAreAppliedAndCached) {
    testing_support::TempDir data;
    // The served value is itself a string: a `_meta:` object with the test name and variant,
    // followed directly by the settings object. The checks below expect the two parts to be
    // separated again.
    loopback::LoopbackServer server(
        loopback::Serve(R"({"levels_settings":"_meta:{\"abTestName\":\"pace\",\"abVariant\":\"slow\"})"
                        R"({\"LevelEndDelay\":1.0,\"LevelFailDelay\":1.5,\"LevelCompleteDelay\":9.0}"})"));
    const DrowselRun run = RunDrowsel(data, {"--remote-config", server.Url()});

    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(server.hits, 1);
    EXPECT_TRUE(Contains(
        run.log, "RC: Using Firebase Remote Configs as main configs provider, Resources Configs as backup."));
    EXPECT_TRUE(Contains(run.log, "<color=yellow>Keys from FBRC</color>: levels_settings")) << run.log;
    EXPECT_FALSE(Contains(run.log, "Configs fetching timeout reached.")) << run.log;
    EXPECT_FALSE(Contains(run.log, "Exception while applying primary config values for key levels_settings"));

    // The applied value was reported (only applied values are), and the cache kept it with its meta.
    std::vector<std::string> reports;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        if (!entry.path().filename().string().starts_with("analytics_outbox.")) continue;
        std::ifstream outbox(entry.path());
        for (std::string line; std::getline(outbox, line);) {
            // Parsing with exceptions off turns a malformed line into a discarded value, which
            // is_object() then rejects.
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record["body"].value("name", "") == "ab_test_config_applied")
                reports.push_back(record["body"].dump());
        }
    }
    // Comparing the whole list also demands exactly one report. nlohmann::json keeps object keys
    // sorted, so the expected text is in alphabetical order whatever order the outbox line has.
    EXPECT_EQ(reports, std::vector<std::string>{R"({"kind":"event","name":"ab_test_config_applied","params":)"
                                                R"({"ab_test_name":"pace","config_name":"levels_settings",)"
                                                R"("variant":"slow"}})"})
        << run.log;
    const auto cached = Cached(data, "levels_settings");
    ASSERT_TRUE(cached) << "cache.dat holds the applied value";
    // The cached value holds the settings alone, without the `_meta:` prefix; the variant is kept
    // in `meta`.
    EXPECT_EQ(cached->value, R"({"LevelEndDelay":1.0,"LevelFailDelay":1.5,"LevelCompleteDelay":9.0})");
    EXPECT_EQ(cached->meta.abVariant, "slow");
}

TEST(RemoteConfigScenario, WithNoServerReachableStartUpGoesOnWithTheBackups) {
    testing_support::TempDir data;
    loopback::RefusingPort nobody;
    const DrowselRun run = RunDrowsel(data, {"--remote-config", nobody.Url()});

    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(
        Contains(run.log, "Firebase remote configs error code 3. See next error for exception details."))
        << run.log;
    EXPECT_FALSE(Contains(run.log, "Configs fetching timeout reached."))
        << "start-up did not wait the 5000 ms";

    // The backup must reach the cache as the exact text of the packaged file, whitespace included.
    std::ifstream packaged(testing_support::ResourcesDir() / "Configs" / "levels_settings.json");
    std::stringstream text;
    text << packaged.rdbuf();
    const auto cached = Cached(data, "levels_settings");
    ASSERT_TRUE(cached) << "cache.dat is written with the backup values";
    EXPECT_EQ(cached->value, text.str());
}

TEST(RemoteConfigScenario, APushThatParsesButCannotBePlayedIsRefusedAndNeverCached) {
    struct Case {
        const char* name;
        // The key as the server sends it. It can differ from the cache key: `level_01_office` is
        // looked up under `level_`.
        const char* key;
        /// The cache key the value reaches the config objects under.
        const char* cacheKey;
        const char* value;
    };
    const Case cases[] = {
        {"empty level lists", "levels_order", "levels_order",
         R"({"TutorialLevelsOrder":[],"MainLevelsOrder":[]})"},
        {"a level id without config", "levels_order", "levels_order",
         R"({"MainLevelsOrder":["office_1","nowhere_9"]})"},
        {"an area that does not exist", "level_01_office", "level_",
         R"([{"LevelId":"office_1","AreaId":"Area_Nowhere"}])"},
        {"a cycling start beyond the list", "levels_order", "levels_order",
         R"({"CyclingEnabled":true,"CyclingStartNumber":99,"MainLevelsOrder":["office_1"]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data;
        // `c.value` is plain text, so it becomes a JSON string and dump() escapes its quotes,
        // giving the form {"levels_order":"{\"MainLevelsOrder\":..."}.
        const nlohmann::ordered_json answer = {{c.key, c.value}};
        // Searches for the value as a fragment, so it is also found inside a longer cached text.
        // With no cache entry the result is false.
        const auto holdsTheBadValue = [&] {
            const auto cached = Cached(data, c.cacheKey);
            return cached && Contains(cached->value, c.value);
        };
        {
            loopback::LoopbackServer server(loopback::Serve(answer.dump()));
            const DrowselRun first = RunDrowsel(data, {"--remote-config", server.Url()});
            EXPECT_EQ(first.exitCode, 0) << first.console;
            EXPECT_TRUE(Contains(first.log, std::string("Refusing the fresh value of config ") + c.cacheKey))
                << first.log;
            EXPECT_FALSE(holdsTheBadValue());
        }
        // Same data folder but no server address: a bad value that the first run had persisted
        // would show up here, as a failed start or in the cache.
        const DrowselRun next = RunDrowsel(data, {});
        EXPECT_EQ(next.exitCode, 0) << next.console;
        EXPECT_FALSE(holdsTheBadValue());
    }
}

TEST(RemoteConfigScenario, AFetchThatNeverEndsHoldsNoSaveBackEvenWithOnePoolWorker) {
    testing_support::TempDir data;
    // Declared before the server, so it is destroyed after it and outlives the handler the server
    // was given.
    loopback::Gate gate;
    loopback::LoopbackServer server(gate.Handler());
    ::setenv("DROWSEL_POOL_THREADS", "1", 1);
    // The full command line is given here so that the default `--frames 300` is left out and the
    // bot's one level is not cut short by it.
    const DrowselRun run =
        RunDrowsel(data,
                   {"--headless", "--platform", "android", "--data-dir", data.Path().string(), "--autoplay",
                    "--levels", "1", "--remote-config", server.Url()},
                   true);
    ::unsetenv("DROWSEL_POOL_THREADS");
    // RunDrowsel has returned by now, so the gate is released only after drowsel has ended.
    gate.Release();

    EXPECT_EQ(run.exitCode, 0) << run.console;
    std::ifstream in(data.Path() / "save.dat", std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty()) << run.log;
    const auto model = corvela::SaveParser().FromJson(corvela::SavePacker().Unpack(bytes));
    ASSERT_TRUE(model);
    const corvela::LevelSave* level = nullptr;
    for (const auto& component : model->Components)
        if (auto* found = dynamic_cast<const corvela::LevelSave*>(component.get())) level = found;
    ASSERT_NE(level, nullptr);
    // The bot plays one level, so a save written after it holds 2, while one from before would
    // not.
    EXPECT_EQ(level->Level, 2) << "the level the bot moved on to";
}

TEST(RemoteConfigScenario, ASecondInstanceOnTheSameDataFolderSaysSoAndExits) {
    testing_support::TempDir data;
    // flock locks belong to the open file, so this one blocks the child's attempt even though the
    // test started it. O_CLOEXEC keeps the descriptor out of the child, and the lock is held until
    // the close after the run.
    const int held = ::open((data.Path() / "drowsel.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const DrowselRun run = RunDrowsel(data, {});
    ::close(held);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Contains(run.console, "is in use by another drowsel")) << run.console;
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "save.dat"));
}

TEST(RemoteConfigScenario, ABadCommandLineIsRefusedWithAClearMessage) {
    testing_support::TempDir data;
    const std::string file = (data.Path() / "a-file").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before any
    // run.
    std::ofstream(file) << "x";
    // Each value fails in its own way: not a number, too large, negative, zero, 2^64 (one more
    // than 64 unsigned bits can hold), not finite, and not whole.
    const std::vector<std::vector<std::string>> lines = {
        {"--levels", "abc"},
        {"--levels", "199000"},
        {"--frames", "-1"},
        {"--frames", "0"},
        {"--seed", "18446744073709551616"},
        {"--linger", "nan"},
        {"--max-throws", "1.5"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line[0] + " " + line[1]);
        const DrowselRun run = RunDrowsel(data, line, true);
        EXPECT_EQ(run.exitCode, 2) << run.console;
        // The message must quote the refused value, and the size limit below keeps it short.
        // console.txt is truncated at each start, so the text comes from this run alone.
        EXPECT_TRUE(Contains(run.console, line[1])) << run.console;
        EXPECT_LT(run.console.size(), 400u) << run.console;
    }
    // `file` is a regular file, so no folder can be made at that path.
    const DrowselRun blocked = RunDrowsel(data, {"--headless", "--frames", "1", "--data-dir", file}, true);
    EXPECT_EQ(blocked.exitCode, 2) << blocked.console;
    EXPECT_TRUE(Contains(blocked.console, "cannot be created")) << blocked.console;
}
