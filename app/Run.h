#pragma once
// One run of the game: boots the engine through the real scenes and plays, in a window or headless, by a
// person or by the autoplay bot.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ScreenInsets.h"
#include "framework/Core/ModuleTypes.h"
#include "game/Autoplay/AutoplayBot.h"

namespace engine {
class ComponentRegistry;
class Engine;
class Resources;
}  // namespace engine

namespace app {

/// What the command line asks of a run.
struct RunOptions {
    corvela::BuildType build = corvela::BuildType::Release;
    corvela::PlatformType platform = corvela::PlatformType::Android;
    bool headless = false;
    /// Frames to run (≤ 0: until the window closes; headless runs default to 600).
    int frames = -1;
    /// Where the last frame is written as PNG ("" for none).
    std::string screenshot;
    /// The persistent data folder ("" for the per-user one).
    std::string dataDir;
    std::string remoteConfig;
    /// Base URL the analytics outbox uploads to ("" for the packaged settings' endpoint, if any).
    std::string analyticsEndpoint;
    /// A settings file of the simulated ad network replacing the packaged one ("" for none).
    std::string adNetwork;
    std::optional<std::uint64_t> seed;
    /// The bot plays until it has completed `levels` levels.
    bool autoplay = false;
    int levels = 1;
    /// Throws after which the bot gives a level up (≤ 0: the bot's own bound).
    int maxThrows = 0;
    /// Seconds the bot leaves each completed screen up before it taps Next.
    double linger = 0.0;
    /// Where every frame's phase, swap and wait times are written as CSV ("" for none).
    std::string frameStats;
    /// Called after every frame (benchmarks count per-frame work); null for none.
    std::function<void()> afterFrame;
    /// When the process started (the first line of main): start-up times are reported from then; the
    /// default is the call of Run.
    std::chrono::steady_clock::time_point launched{};
    /// Called once the run's engine exists, before its first frame (benchmarks hook into its loop); null for
    /// none.
    std::function<void(engine::Engine&)> engineCreated;
    /// The level in which the bot fires ProcessFail to reach the revive offer (0: never), and whether it
    /// accepts the offer.
    int autoplayFail = 0;
    bool acceptRevive = true;
    /// The bot swipes like a person instead of exactly.
    bool human = false;
    /// Every log line on the console, not only warnings, errors and the run's summary.
    bool verbose = false;
    /// Window (or headless picture) size in pixels; 0: the runner's default.
    int width = 0;
    int height = 0;
    /// The screen edges the simulated device covers (the platform's safe area), pixels.
    engine::ScreenInsets safeArea;
};

/// What an autoplay run did.
struct AutoplayOutcome {
    std::vector<game::AutoplayLevelReport> levels;
    /// Frames of the whole run, start-up included, and the wall-clock seconds they took.
    int frames = 0;
    double wallSeconds = 0.0;
    /// engine::SceneStateHash of the scenes the moment the bot finished.
    std::uint64_t stateHash = 0;
};

/// A state hash as the log and the determinism test write it: "0x" and 16 hex digits.
std::string StateHashText(std::uint64_t hash);

/// Runs the game with content from `resources` built by `registry` (both kept by reference for the run).
/// Returns the process exit code; an autoplay run fills `outcome` when one is given.
int Run(const RunOptions& options, const std::shared_ptr<engine::Resources>& resources,
        engine::ComponentRegistry& registry, AutoplayOutcome* outcome = nullptr);

}  // namespace app
