#include "app/Run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "app/AnalyticsServices.h"
#include "app/Content.h"
#ifdef DROWSEL_DEBUG_BUILD
#include "app/DebugPages.h"
#endif
#include "app/EngineServices.h"
#include "app/Modules.h"
#include "app/Presentation.h"
#include "engine/async/ThreadPool.h"
#include "engine/async/UnhandledErrors.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/SceneContext.h"
#include "engine/platform/AtomicFile.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "framework/Advertising/EngineClockTimeProvider.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "framework/Core/AppContext.h"
#include "framework/Saves/ISaveWorker.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/TestLabDetector/TestLabDetector.h"
#include "framework/Ui/UiBuilder.h"
#include "framework/Utils/NavMeshExtensions.h"
#include "framework/Utils/UtilityFunctions.h"
#include "game/Game.Flow/GameStartedAwaiter.h"
#include "game/Game.Flow/Scenes.h"
#include "game/Gameplay/ScreenDpi.h"
#include "game/LevelBased/RandomSeed.h"
#include "game/LevelBased/Windows/HomeWindow.h"
#include "sdk/ApplovinMax/AdNetworkSettings.h"
#include "sdk/FirebaseRemoteConfig/FirebaseRemoteConfig.h"
#include "sdk/FirebaseRemoteConfig/RemoteConfigSettings.h"

namespace app {
namespace {

/// drowsel.log's size before it is rotated, and how many older files are kept.
constexpr std::uintmax_t LogFileBytes = 1u << 20;
constexpr int KeptLogFiles = 3;

/// The unhandled errors of a run, reported from any thread. Shared with the handler, which may still be
/// called after Run() has returned (a late failure on a worker).
class Failures {
public:
    void Add(std::string text) {
        std::lock_guard lock(mutex);
        if (!first) first = std::move(text);
    }
    std::optional<std::string> First() const {
        std::lock_guard lock(mutex);
        return first;
    }

private:
    mutable std::mutex mutex;
    std::optional<std::string> first;
};

/// An exclusive hold on the data folder for the life of the run: a second instance on the same folder
/// would overwrite the other's progress with its own older state.
class DataFolderLock {
public:
    /// Empty `error` when the lock is held.
    DataFolderLock(const std::filesystem::path& folder, std::string& error) {
        const auto file = folder / "drowsel.lock";
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot open " + file.string() + ": " + std::strerror(errno);
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno == EWOULDBLOCK
                        ? "the data folder " + folder.string() + " is in use by another drowsel"
                        : "cannot lock " + file.string() + ": " + std::strerror(errno);
        }
    }
    ~DataFolderLock() {
        if (fd >= 0) ::close(fd);
    }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd = -1;
};

/// Level areas' navigation meshes kept in the data folder for the life of the run, so an area entered again
/// (now or in a later run) skips its build, and those shipped with the content, so even the first run does;
/// the next run in this process may use other folders.
class KeptNavMeshes {
public:
    KeptNavMeshes(const std::filesystem::path& dataFolder, const std::filesystem::path& content) {
        corvela::NavMeshExtensions::SetKeptFolder(dataFolder);
        corvela::NavMeshExtensions::SetShippedFolder(content / ShippedNavMeshes);
    }
    ~KeptNavMeshes() {
        corvela::NavMeshExtensions::SetKeptFolder({});
        corvela::NavMeshExtensions::SetShippedFolder({});
    }
    KeptNavMeshes(const KeptNavMeshes&) = delete;
    KeptNavMeshes& operator=(const KeptNavMeshes&) = delete;
};

/// The container of the "Loader" scene's context, which holds the game's services, for the composition
/// root's own uses (the saves to wait for, the start-up check, the bot, what content creates): handed over
/// by the installer that fills it, shown once the context has completed it (as its services exist only
/// then) and gone when the context is torn down. Copies share it.
class GameContainer {
public:
    /// Called by the installer with the container it fills.
    void Attach(engine::di::Container& container) {
        state->container = &container;
        container.BindInstance(std::make_shared<Detach>(state));
    }
    /// The container, or null before it is complete and after it was disposed.
    engine::di::Container* Get() const {
        return state->container && state->container->IsCompleted() ? state->container : nullptr;
    }
    template <class T>
    std::shared_ptr<T> TryResolve() const {
        auto* container = Get();
        return container ? container->TryResolve<T>() : nullptr;
    }

private:
    struct State {
        engine::di::Container* container = nullptr;
    };
    struct Detach final : engine::di::IDisposable {
        explicit Detach(std::shared_ptr<State> state) : state(std::move(state)) {}
        void Dispose() override { state->container = nullptr; }
        std::shared_ptr<State> state;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

/// Runs `step` after every frame's late update until it returns true; `handle` keeps it registered.
void RunUntilDone(engine::Engine& engine, engine::Subscription& handle, std::function<bool()> step) {
    handle = engine.GetLoop().Add(engine::LoopPhase::LateUpdate, [&handle, step = std::move(step)] {
        if (step()) handle.Reset();
    });
}

/// Ends the background work of the run before anything it uses is destroyed: the remote fetch is
/// cancelled, the saves in flight are written (and flushed to disk), and what they and the fetch post to the
/// main thread runs.
/// Bounded, so a stuck worker cannot keep the process alive.
void FinishBackgroundWork(engine::Engine& engine, const GameContainer& gameContainer) {
    try {
        sdk::firebase::FirebaseRemoteConfig::DefaultInstance()->CancelFetches();
    } catch (const std::exception&) {
        // No remote service was set up: nothing to cancel.
    }
    const auto saves = gameContainer.TryResolve<corvela::ISaveWorker>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto& queue = engine.GetMainQueue();
    for (;;) {
        queue.RunPending();
        const bool idle = (!saves || saves->PendingWrites() == 0) && engine::ThreadPool::Shared().Idle() &&
                          engine::ThreadPool::Blocking().Idle() && queue.Pending() == 0;
        if (idle) {
            engine::FinishDeferredFlushes();
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            engine::Log::Error("Background work did not finish in time; exiting without it");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

/// Runs frames until no save is being packed or written any more (at most a few seconds of wall time).
void WaitForSaves(Presentation& presentation, const GameContainer& gameContainer) {
    const auto worker =
        std::dynamic_pointer_cast<corvela::SaveWorker>(gameContainer.TryResolve<corvela::ISaveWorker>());
    if (!worker) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (worker->SavesInFlight() > 0 && std::chrono::steady_clock::now() < deadline &&
           !presentation.Runner().Stopped()) {
        presentation.Runner().RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

/// The exit code of a bounded run that reached its end: 1 after an unhandled error (a failed command
/// sequence included) or when progress could not be saved, else `code`.
int BoundedRunResult(int code, const Failures& failures, const GameContainer& gameContainer) {
    if (auto failure = failures.First()) {
        std::cerr << "drowsel: an error occurred during the run: " << *failure << "\n";
        return 1;
    }
    if (auto saves = gameContainer.TryResolve<corvela::ISaveWorker>(); saves && saves->FailedWrites() > 0) {
        std::cerr << "drowsel: progress could not be saved (" << saves->FailedWrites()
                  << " saves failed; see drowsel.log)\n";
        return 1;
    }
    return code;
}

/// A line of the run's own summary: on the console whatever its level (information lines show there only
/// with --verbose), and in the log.
void Summary(const RunOptions& options, const std::string& text) {
    if (!options.verbose) std::cout << text << "\n";
    engine::Log::Info("<color=green>" + text + "</color>");
}

/// Lets the bot play until it has completed the levels asked for or a level ran out of throws or time
/// (`--frames` bounds the whole run). Returns the exit code.
int Autoplay(const RunOptions& options, engine::Engine& engine, Presentation& presentation,
             EngineServices& services, const GameContainer& gameContainer, const Failures& failures,
             AutoplayOutcome* outcome) {
    game::AutoplaySettings settings;
    settings.levels = options.levels;
    if (options.maxThrows > 0) settings.maxThrowsPerLevel = options.maxThrows;
    settings.lingerSeconds = options.linger;
    settings.failLevel = options.autoplayFail;
    settings.acceptRevive = options.acceptRevive;
    settings.human = options.human;
    if (options.seed) settings.humanSeed = static_cast<std::uint32_t>(*options.seed);
    settings.dotsPerInch = presentation.Runner().DisplayDpi();
    Presentation* route = &presentation;
    game::AutoplayBot bot(
        engine, [route](const engine::WindowEvent& event) { route->Inject(event); }, settings,
        [gameContainer] { return gameContainer.Get(); });
    // A level takes at most its time bound; a few hundred frames more cover start-up and the windows.
    const double levelFrames = options.levels * (settings.maxSecondsPerLevel + 60.0) * 60.0;
    const int bound = options.frames > 0
                          ? options.frames
                          : static_cast<int>(std::min(levelFrames, double(std::numeric_limits<int>::max())));
    int ran = 0;
    const auto started = std::chrono::steady_clock::now();
    while (!bot.Finished() && ran < bound && !presentation.Runner().Stopped()) {
        ran += presentation.Runner().RunFrames(1);
        if (options.afterFrame) options.afterFrame();
    }
    const std::uint64_t stateHash = engine::SceneStateHash(engine.GetScenes());
    if (outcome) {
        outcome->levels = bot.Reports();
        outcome->frames = ran;
        outcome->wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        outcome->stateHash = stateHash;
    }
    // The level the last Next moved to is saved on the following frames; its packing runs on the thread
    // pool and its write on a later frame, which a busy machine may delay past those frames.
    presentation.Runner().RunFrames(30);
    WaitForSaves(presentation, gameContainer);
    services.Preferences().Save();
    FinishBackgroundWork(engine, gameContainer);
    if (!options.screenshot.empty() && !presentation.Runner().Screenshot(options.screenshot))
        std::cerr << "drowsel: the screenshot could not be written to " << options.screenshot << "\n";
    if (auto failure = failures.First()) {
        std::cerr << "drowsel: autoplay stopped by an error: " << *failure << "\n";
        return 1;
    }
    if (!bot.Failure().empty() || bot.CompletedLevels() < options.levels) {
        std::cerr << "drowsel: autoplay completed " << bot.CompletedLevels() << " of " << options.levels
                  << " levels: " << (bot.Failure().empty() ? std::string("out of frames") : bot.Failure())
                  << "\n";
        return 1;
    }
    Summary(options, "Autoplay completed " + std::to_string(bot.CompletedLevels()) + " levels in " +
                         std::to_string(ran) + " frames");
    Summary(options, "Autoplay state hash: " + StateHashText(stateHash));
    return BoundedRunResult(0, failures, gameContainer);
}

}  // namespace

std::string StateHashText(std::uint64_t hash) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
    return text;
}

int Run(const RunOptions& options, const std::shared_ptr<engine::Resources>& resources,
        engine::ComponentRegistry& registry, AutoplayOutcome* outcome) {
    std::filesystem::path dataDir = options.dataDir.empty() ? engine::Application::DefaultPersistentDataPath()
                                                            : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir)) {
        std::cerr << "drowsel: the data folder " << dataDir.string() << " cannot be created"
                  << (ec ? ": " + ec.message() : std::string(" (a file is in the way)")) << "\n";
        return 2;
    }
    std::string lockError;
    const DataFolderLock folderLock(dataDir, lockError);
    if (!lockError.empty()) {
        std::cerr << "drowsel: " << lockError << "\n";
        return 1;
    }
    engine::Log::SetFile((dataDir / "drowsel.log").string(), LogFileBytes, KeptLogFiles);
    // The console is for what needs a look (and the run's own summary); drowsel.log keeps every line.
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);

    // Start-up failures reach the unhandled-error report; the first one is what we tell the player.
    auto failures = std::make_shared<Failures>();
    engine::UnhandledErrors::SetHandler([failures](std::exception_ptr error) {
        auto text = engine::Log::Describe(error);
        engine::Log::Error("Unhandled error: " + text);
        failures->Add(std::move(text));
    });

    const KeptNavMeshes navMeshes(dataDir, resources->Root());
    engine::Engine engine(engine::EngineDesc{.persistentDataPath = dataDir});
    if (options.engineCreated) options.engineCreated(engine);
    Presentation presentation(engine, options.headless, {options.width, options.height}, options.safeArea);
    std::shared_ptr<engine::FrameStats> frameStats;
    if (!options.frameStats.empty()) {
        frameStats = std::make_shared<engine::FrameStats>(options.frameStats);
        presentation.Runner().SetFrameStats(frameStats);
    }
    corvela::AsyncTools::Initialize(&engine.GetMainQueue());
    corvela::NextFrameHelper::Initialize();
    EngineServices services(engine, presentation.Input(), dataDir);
    // Once per process and before the "Loader" scene builds the analytics service, which reads the answer.
    try {
        corvela::TestLabDetector::Detect();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    // Shared with the scenes' containers: the outbox closes (what was recorded made durable, one last upload)
    // when the last of them lets it go. A test device uploads nothing at all: the SDKs' own records (app
    // open, attribution, config tests) do not pass the router that drops its events there.
    AnalyticsServices analytics(engine, *resources, dataDir, options.analyticsEndpoint,
                                corvela::TestLabDetector::IsRunningInTestLab());

    // Scenes come from their content files; whatever they create is injected from the game's container.
    GameContainer gameContainer;
    auto instantiator = std::make_shared<engine::Instantiator>(*resources, registry);
    instantiator->SetHook([gameContainer](engine::GameObject& object) {
        if (auto* container = gameContainer.Get()) {
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, *container);
        }
    });
    instantiator->InstallSceneLoader(engine.GetScenes());

    std::shared_ptr<sdk::applovin::AdNetworkSettings> adNetwork;
    if (!options.adNetwork.empty()) {
        std::ifstream file(options.adNetwork);
        std::stringstream text;
        text << file.rdbuf();
        try {
            adNetwork = std::make_shared<sdk::applovin::AdNetworkSettings>(
                sdk::applovin::AdNetworkSettings::Parse(text.str()));
        } catch (const std::exception& error) {
            std::cerr << "drowsel: " << options.adNetwork << ": " << error.what() << "\n";
            return 2;
        }
    }

    // The "Loader" scene's context installs the application context with every registered module.
    std::unique_ptr<corvela::AppContext> appContext;
    engine::di::SceneContext::RegisterInstaller("AppContext", [&](engine::di::Container& container) {
        container.BindInstance(resources);
        container.BindInstance(instantiator);
        if (options.seed)
            container.BindInstance(std::make_shared<game::RandomSeed>(game::RandomSeed{*options.seed}));
        services.BindInto(container);
        BindGameComposition(container);
        analytics.BindInto(container);
        // The throw force scales with the screen's density (0 when unknown, as headless runs are).
        container.BindInstance(
            std::make_shared<game::ScreenDpi>(game::ScreenDpi{presentation.Runner().DisplayDpi()}));
        if (adNetwork) container.BindInstance(adNetwork);
        corvela::SetDisplayDpi(presentation.Runner().DisplayDpi());
        // Ad capping follows the clock the run plays on.
        if (presentation.Headless())
            container.Bind<corvela::ITimeProvider>().FromInstance(
                std::make_shared<corvela::EngineClockTimeProvider>(engine));
        container.BindInstance(std::make_shared<sdk::firebase::RemoteConfigSettings>(
            sdk::firebase::RemoteConfigSettings{.endpoint = options.remoteConfig}));
        gameContainer.Attach(container);
        appContext = std::make_unique<corvela::AppContext>(container, AutoInstalledModules(), options.build,
                                                           options.platform);
        appContext->InstallBindings();
    });

#ifdef DROWSEL_DEBUG_BUILD
    std::optional<DebugPages> debugPages;
    if (auto* panel = presentation.DebugPanel()) {
        auto container = [&appContext]() -> engine::di::Container* {
            return appContext ? &appContext->GetContainer() : nullptr;
        };
        debugPages.emplace(*panel, container, dataDir);
    }
#endif

    // Start-up's length, from launch to the first frame with the game scene, goes to the log for whoever
    // measures it.
    const auto launched = options.launched == std::chrono::steady_clock::time_point{}
                              ? std::chrono::steady_clock::now()
                              : options.launched;
    engine::Subscription startupMark;
    RunUntilDone(engine, startupMark, [&engine, gameContainer, launched] {
        auto awaiter = gameContainer.TryResolve<game::GameStartedAwaiter>();
        if (!awaiter || !awaiter->GameStarted()) return false;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
        engine::Log::Info(fmt::format("Game scene reached {:.1f} ms after launch, in frame {}", ms,
                                      engine.GetTime().FrameCount()));
        return true;
    });

    // The trace marks the first frame that shows the home screen: from then on a tap starts a level, so
    // that row ends the start-up a player waits through.
    engine::Subscription homeMark;
    if (frameStats) {
        RunUntilDone(engine, homeMark, [frameStats, gameContainer] {
            auto ui = gameContainer.TryResolve<corvela::UiBuilder>();
            if (!ui || !ui->FindWindow<game::HomeWindow>()) return false;
            frameStats->Mark("home");
            return true;
        });
    }

    // The scenes start-up adds ("Loader", then "Game") are there when asked for: the switch to "Game" looks
    // at its load as soon as it has asked and waits 0.1 s when it is not done, the splash a frame for
    // "Loader".
    engine.GetScenes().SetAdditiveLoadsInCall(true);
    engine.GetScenes().LoadSceneAsync(game::Scenes::Splash);
    if (options.autoplay)
        return Autoplay(options, engine, presentation, services, gameContainer, *failures, outcome);
    // A window runs until it is closed unless a frame count is given; headless runs are always bounded.
    const int frames = options.frames > 0 ? options.frames : (presentation.Headless() ? 600 : 0);
    // A player's run keeps playing when saving fails, and says so once per failing stretch.
    std::uint64_t noticed = 0;
    std::shared_ptr<corvela::ISaveWorker> watched;
    const auto saveNotice =
        engine.GetLoop().Add(engine::LoopPhase::LateUpdate, [&noticed, &watched, &gameContainer] {
            if (!watched) watched = gameContainer.TryResolve<corvela::ISaveWorker>();
            const std::uint64_t failed = watched ? watched->FailedWrites() : 0;
            if (failed == noticed) return;
            noticed = failed;
            if (auto ui = gameContainer.TryResolve<corvela::UiBuilder>())
                ui->ShowInfoPopUp("Progress cannot be saved on this device right now");
        });
    const int ran = presentation.Runner().RunFrames(frames);
    FinishBackgroundWork(engine, gameContainer);
    if (!options.screenshot.empty() && !presentation.Runner().Screenshot(options.screenshot)) {
        std::cerr << "drowsel: the screenshot could not be written to " << options.screenshot << "\n";
        return 1;
    }

    bool started = false;
    if (auto awaiter = gameContainer.TryResolve<game::GameStartedAwaiter>()) started = awaiter->GameStarted();
    if (!started) {
        const auto failure = failures->First();
        std::cerr << "drowsel: start-up did not reach the game scene"
                  << (failure ? ": " + *failure : std::string(" within the frames given")) << "\n";
        return 1;
    }
    services.Preferences().Save();
    Summary(options, "Ran " + std::to_string(ran) + " frames");
    // A player's window run ends when the player closes it; what it met was shown in the window.
    if (frames == 0) return engine.GetApplication().ExitCode();
    return BoundedRunResult(engine.GetApplication().ExitCode(), *failures, gameContainer);
}

}  // namespace app
