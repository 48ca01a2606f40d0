#include "app/Run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/AnalyticsServices.h"
#ifdef DROWSEL_DEBUG_BUILD
#include "app/DebugPages.h"
#endif
#include "app/EngineServices.h"
#include "app/Modules.h"
#include "app/Presentation.h"
#include "engine/async/UnhandledErrors.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/SceneContext.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "framework/Advertising/EngineClockTimeProvider.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "framework/Core/AppContext.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/TestLabDetector/TestLabDetector.h"
#include "framework/Utils/UtilityFunctions.h"
#include "game/Game.Flow/GameStartedAwaiter.h"
#include "game/Game.Flow/Scenes.h"
#include "game/Gameplay/ScreenDpi.h"
#include "game/LevelBased/RandomSeed.h"
#include "sdk/ApplovinMax/AdNetworkSettings.h"
#include "sdk/FirebaseRemoteConfig/RemoteConfigSettings.h"

namespace app {
namespace {

/// Runs frames until no save is being packed or written any more (at most a few seconds of wall time).
void WaitForSaves(Presentation& presentation) {
    auto* context = engine::di::SceneContext::Latest();
    const auto worker = context ? std::dynamic_pointer_cast<corvela::SaveWorker>(
                                      context->GetContainer()->TryResolve<corvela::ISaveWorker>())
                                : nullptr;
    if (!worker) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (worker->SavesInFlight() > 0 && std::chrono::steady_clock::now() < deadline &&
           !presentation.Runner().Stopped()) {
        presentation.Runner().RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
             EngineServices& services, const std::optional<std::string>& firstFailure,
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
        engine, [route](const engine::WindowEvent& event) { route->Inject(event); }, settings);
    // A level takes at most its time bound; a few hundred frames more cover start-up and the windows.
    const int bound = options.frames > 0
                          ? options.frames
                          : static_cast<int>(options.levels * (settings.maxSecondsPerLevel + 60.0) * 60.0);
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
    WaitForSaves(presentation);
    services.Preferences().Save();
    if (!options.screenshot.empty() && !presentation.Runner().Screenshot(options.screenshot))
        std::cerr << "drowsel: the screenshot could not be written to " << options.screenshot << "\n";
    if (firstFailure) {
        std::cerr << "drowsel: autoplay stopped by an error: " << *firstFailure << "\n";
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
    return 0;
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
    engine::Log::SetFile((dataDir / "drowsel.log").string());
    // The console is for what needs a look (and the run's own summary); drowsel.log keeps every line.
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);

    // Start-up failures reach the unhandled-error report; the first one is what we tell the player.
    std::optional<std::string> firstFailure;
    engine::UnhandledErrors::SetHandler([&](std::exception_ptr error) {
        auto text = engine::Log::Describe(error);
        engine::Log::Error("Unhandled error: " + text);
        if (!firstFailure) firstFailure = text;
    });

    engine::Engine engine(engine::EngineDesc{.persistentDataPath = dataDir});
    Presentation presentation(engine, options.headless, {options.width, options.height}, options.safeArea);
    if (!options.frameStats.empty())
        presentation.Runner().SetFrameStats(std::make_shared<engine::FrameStats>(options.frameStats));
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

    // Scenes come from their content files; whatever they create is injected from the running context.
    auto instantiator = std::make_shared<engine::Instantiator>(*resources, registry);
    instantiator->SetHook([](engine::GameObject& object) {
        if (auto* context = engine::di::SceneContext::Latest()) {
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, *context->GetContainer());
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

    engine.GetScenes().LoadSceneAsync(game::Scenes::Splash);
    if (options.autoplay) return Autoplay(options, engine, presentation, services, firstFailure, outcome);
    // A window runs until it is closed unless a frame count is given; headless runs are always bounded.
    const int frames = options.frames > 0 ? options.frames : (presentation.Headless() ? 600 : 0);
    const int ran = presentation.Runner().RunFrames(frames);
    if (!options.screenshot.empty() && !presentation.Runner().Screenshot(options.screenshot)) {
        std::cerr << "drowsel: the screenshot could not be written to " << options.screenshot << "\n";
        return 1;
    }

    bool started = false;
    if (auto* context = engine::di::SceneContext::Latest())
        if (auto awaiter = context->GetContainer()->TryResolve<game::GameStartedAwaiter>())
            started = awaiter->GameStarted();
    if (!started) {
        std::cerr << "drowsel: start-up did not reach the game scene"
                  << (firstFailure ? ": " + *firstFailure : std::string(" within the frames given")) << "\n";
        return 1;
    }
    services.Preferences().Save();
    Summary(options, "Ran " + std::to_string(ran) + " frames");
    return engine.GetApplication().ExitCode();
}

}  // namespace app
