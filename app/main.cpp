// The drowsel executable: parses the command line, boots the engine through the real scenes and runs
// the game in a window or headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/Content.h"
#include "app/EngineServices.h"
#include "app/Modules.h"
#include "app/Presentation.h"
#include "engine/async/Timers.h"
#include "engine/audio/AudioService.h"
#include "engine/haptics/HapticsService.h"
#include "engine/input/InputSystem.h"
#include "engine/async/UnhandledErrors.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/SceneContext.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "framework/Core/AppContext.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/Game.Flow/GameStartedAwaiter.h"
#include "game/Game.Flow/Scenes.h"
#include "game/LevelBased/LevelBasedInstaller.h"
#include "game/LevelBased/PrefabLevelsValidator.h"
#include "game/Gameplay/ScreenDpi.h"
#include "game/LevelBased/RandomSeed.h"
#include "sdk/FirebaseRemoteConfig/RemoteConfigSettings.h"

namespace {

struct Options {
    bool headless = false;
    bool validate = false;
    bool validateLevels = false;
    int frames = -1;
    std::string screenshot;
    std::string dataDir;
    std::string platform;
    std::string remoteConfig;
    uint64_t seed = 0;
    bool autoplay = false;
    int levels = 1;
    int maxThrows = 0;
};

/// Installs every module into `container` the way the "Loader" scene does, and checks every binding and
/// every signal's command sequence without running anything. Returns the process exit code.
int Validate(corvela::BuildType build, corvela::PlatformType platform, const std::shared_ptr<engine::Resources>& resources,
             const engine::ComponentRegistry& registry) {
    engine::Engine engine;
    engine::di::Container container;
    container.BindInstance(resources);
    container.BindInstance(std::make_shared<engine::Instantiator>(*resources, registry));
    // Nothing is created while validating, so the preferences file is never read or written.
    auto audio = engine::AudioService::Install(engine);
    auto haptics = engine::HapticsService::Install(engine);
    engine::InputSystem input(engine);
    app::EngineServices services(engine, input, std::filesystem::temp_directory_path() / "drowsel-validate");
    services.BindInto(container);
    corvela::AppContext context(container, app::AutoInstalledModules(), build, platform);
    context.InstallBindings();
    auto report = container.Validate();
    if (report.Ok()) {
        std::printf("validate: every binding and command sequence resolves (%zu modules)\n",
                    context.ActiveModules().size());
        return 0;
    }
    std::printf("validate: %zu unresolvable dependencies:\n", report.errors.size());
    for (const auto& e : report.errors) std::printf("  %s\n", e.c_str());
    return 1;
}

/// Prints the report matching the packaged level configs to the packaged level areas. Returns the exit code.
int ValidateLevels(engine::Resources& resources) {
    try {
        auto configs = game::LoadPackagedLevelBasedConfigs(resources);
        game::PrefabLevelsValidator validator(std::shared_ptr<engine::Resources>(&resources, [](engine::Resources*) {}));
        std::fputs(validator.Validate(configs->LevelConfigs).c_str(), stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drowsel: cannot validate the levels: %s\n", error.what());
        return 1;
    }
}

/// Lets the bot play until it has completed the levels asked for or a level ran out of throws or time
/// (`--frames` bounds the whole run). Returns the exit code.
int Autoplay(const Options& options, engine::Engine& engine, app::Presentation& presentation,
             app::EngineServices& services, const std::optional<std::string>& firstFailure) {
    game::AutoplaySettings settings;
    settings.levels = options.levels;
    if (options.maxThrows > 0) settings.maxThrowsPerLevel = options.maxThrows;
    settings.dotsPerInch = presentation.Runner().DisplayDpi();
    app::Presentation* route = &presentation;
    game::AutoplayBot bot(engine, [route](const engine::WindowEvent& event) { route->Inject(event); }, settings);
    // A level takes at most its time bound; a few hundred frames more cover start-up and the windows.
    const int bound = options.frames > 0 ? options.frames
                                         : static_cast<int>(options.levels * (settings.maxSecondsPerLevel + 60.0) * 60.0);
    int ran = 0;
    while (!bot.Finished() && ran < bound && !presentation.Runner().Stopped()) ran += presentation.Runner().RunFrames(1);
    // The level the last Next moved to is saved on the following frames.
    presentation.Runner().RunFrames(30);
    services.Preferences().Save();
    // Also when the bot stopped short: the picture shows where it got stuck.
    if (!options.screenshot.empty() && !presentation.Runner().Screenshot(options.screenshot)) {
        std::cerr << "drowsel: the screenshot could not be written to " << options.screenshot << "\n";
        return 1;
    }
    if (firstFailure) {
        std::cerr << "drowsel: autoplay stopped by an error: " << *firstFailure << "\n";
        return 1;
    }
    if (!bot.Failure().empty() || bot.CompletedLevels() < options.levels) {
        std::cerr << "drowsel: autoplay completed " << bot.CompletedLevels() << " of " << options.levels << " levels: "
                  << (bot.Failure().empty() ? std::string("out of frames") : bot.Failure()) << "\n";
        return 1;
    }
    engine::Log::Info("<color=green>Autoplay completed " + std::to_string(bot.CompletedLevels()) + " levels in " +
                      std::to_string(ran) + " frames</color>");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"Drowsel: flick an object, wake every sleeper of the level at once."};
    cli.add_flag("--headless", options.headless, "run without a window, on a virtual clock");
    cli.add_flag("--validate", options.validate, "install every module, check every dependency and exit");
    cli.add_flag("--validate-levels", options.validateLevels,
                 "report which level configs have no area and which areas no level uses, and exit");
    cli.add_option("--frames", options.frames, "stop after this many frames (exit 0 when start-up succeeded)");
    cli.add_option("--screenshot", options.screenshot, "write the last frame as PNG");
    cli.add_option("--data-dir", options.dataDir, "persistent data folder (default: the per-user data folder)");
    cli.add_option("--platform", options.platform, "run as this platform: editor, android or ios");
    auto* seedOption = cli.add_option("--seed", options.seed, "seed of the game's random numbers");
    cli.add_option("--remote-config", options.remoteConfig,
                   "remote-config endpoint (http or https URL answering a JSON object of key -> value texts); "
                   "without it the packaged configs are used");
    cli.add_flag("--autoplay", options.autoplay,
                 "let a bot play through the real input path; exits 0 once --levels levels are completed");
    cli.add_option("--levels", options.levels, "levels the bot completes before it stops (with --autoplay)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--max-throws", options.maxThrows, "throws after which the bot gives a level up (with --autoplay)")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    const auto build = corvela::CompiledBuildType();
    auto platform = corvela::DefaultPlatformType();
    if (!options.platform.empty() && !corvela::ParsePlatformType(options.platform, platform)) {
        std::cerr << "drowsel: unknown platform \"" << options.platform << "\" (editor, android or ios)\n";
        return 2;
    }

    auto resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    app::RegisterContent(registry, *resources);
    if (options.validate) return Validate(build, platform, resources, registry);
    if (options.validateLevels) return ValidateLevels(*resources);

    std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::Application::DefaultPersistentDataPath() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    engine::Log::SetFile((dataDir / "drowsel.log").string());

    // Start-up failures reach the unhandled-error report; the first one is what we tell the player.
    std::optional<std::string> firstFailure;
    engine::UnhandledErrors::SetHandler([&](std::exception_ptr error) {
        auto text = engine::Log::Describe(error);
        engine::Log::Error("Unhandled error: " + text);
        if (!firstFailure) firstFailure = text;
    });

    engine::Engine engine(engine::EngineDesc{.persistentDataPath = dataDir});
    app::Presentation presentation(engine, options.headless);
    corvela::AsyncTools::Initialize(&engine.GetMainQueue());
    corvela::NextFrameHelper::Initialize();
    app::EngineServices services(engine, presentation.Input(), dataDir);

    // Scenes come from their content files; whatever they create is injected from the running context.
    auto instantiator = std::make_shared<engine::Instantiator>(*resources, registry);
    instantiator->SetHook([](engine::GameObject& object) {
        if (auto* context = engine::di::SceneContext::Latest()) {
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, *context->GetContainer());
        }
    });
    instantiator->InstallSceneLoader(engine.GetScenes());

    // The "Loader" scene's context installs the application context with every registered module.
    std::unique_ptr<corvela::AppContext> appContext;
    engine::di::SceneContext::RegisterInstaller("AppContext", [&](engine::di::Container& container) {
        container.BindInstance(resources);
        container.BindInstance(instantiator);
        if (seedOption->count() > 0) container.BindInstance(std::make_shared<game::RandomSeed>(game::RandomSeed{options.seed}));
        services.BindInto(container);
        // The throw force scales with the screen's density (0 when unknown, as headless runs are).
        container.BindInstance(std::make_shared<game::ScreenDpi>(game::ScreenDpi{presentation.Runner().DisplayDpi()}));
        container.BindInstance(std::make_shared<sdk::firebase::RemoteConfigSettings>(
            sdk::firebase::RemoteConfigSettings{.endpoint = options.remoteConfig}));
        appContext = std::make_unique<corvela::AppContext>(container, app::AutoInstalledModules(), build, platform);
        appContext->InstallBindings();
    });

    engine.GetScenes().LoadSceneAsync(game::Scenes::Splash);
    if (options.autoplay) return Autoplay(options, engine, presentation, services, firstFailure);
    // A window runs until it is closed unless a frame count is given; headless runs are always bounded.
    const int frames = options.frames > 0 ? options.frames : (presentation.Headless() ? 600 : 0);
    const int ran = presentation.Runner().RunFrames(frames);
    if (!options.screenshot.empty() && !presentation.Runner().Screenshot(options.screenshot)) {
        std::cerr << "drowsel: the screenshot could not be written to " << options.screenshot << "\n";
        return 1;
    }

    bool started = false;
    if (auto* context = engine::di::SceneContext::Latest())
        if (auto awaiter = context->GetContainer()->TryResolve<game::GameStartedAwaiter>()) started = awaiter->GameStarted();
    if (!started) {
        std::cerr << "drowsel: start-up did not reach the game scene"
                  << (firstFailure ? ": " + *firstFailure : std::string(" within the frames given")) << "\n";
        return 1;
    }
    services.Preferences().Save();
    engine::Log::Info("<color=green>Ran " + std::to_string(ran) + " frames</color>");
    return engine.GetApplication().ExitCode();
}
