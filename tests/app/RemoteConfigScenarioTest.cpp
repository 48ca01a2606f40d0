// The drowsel executable started headless as the phone build, against a loopback remote-config server and
// with no server reachable.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "framework/Configs/CacheSaver.h"
#include "tests/sdk/FirebaseRemoteConfig/LoopbackServer.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

struct DrowselRun {
    int exitCode = -1;
    std::string log;
};

/// Runs drowsel with `arguments` and its data in `data`; waits at most two minutes (generous: a loaded
/// machine under sanitizers), killing it then.
DrowselRun RunDrowsel(const testing_support::TempDir& data, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{DROWSEL_EXECUTABLE, "--headless", "--frames",   "300",
                                  "--platform",       "android",    "--data-dir", data.Path().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& argument : argv) raw.push_back(argument.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string console = (data.Path() / "console.txt").string();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, raw[0], &files, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    DrowselRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << raw[0];
        return run;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "drowsel did not end in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(data.Path() / "drowsel.log");
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

/// The cached value of `key` in the run's "cache.dat", or none.
std::optional<corvela::Config> Cached(const testing_support::TempDir& data, const std::string& key) {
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
            const auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record["body"].value("name", "") == "ab_test_config_applied")
                reports.push_back(record["body"].dump());
        }
    }
    EXPECT_EQ(reports, std::vector<std::string>{R"({"kind":"event","name":"ab_test_config_applied","params":)"
                                                R"({"ab_test_name":"pace","config_name":"levels_settings",)"
                                                R"("variant":"slow"}})"})
        << run.log;
    const auto cached = Cached(data, "levels_settings");
    ASSERT_TRUE(cached) << "cache.dat holds the applied value";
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

    std::ifstream packaged(testing_support::ResourcesDir() / "Configs" / "levels_settings.json");
    std::stringstream text;
    text << packaged.rdbuf();
    const auto cached = Cached(data, "levels_settings");
    ASSERT_TRUE(cached) << "cache.dat is written with the backup values";
    EXPECT_EQ(cached->value, text.str());
}
