// The drowsel executable: parses the command line, boots the engine through the real scenes and runs
// the game in a window or headless.
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "app/Content.h"
#include "app/EngineServices.h"
#include "app/Modules.h"
#include "app/Run.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/haptics/HapticsService.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SimulatedDevices.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "framework/Core/AppContext.h"
#include "game/LevelBased/LevelBasedInstaller.h"
#include "game/LevelBased/PrefabLevelsValidator.h"

namespace {

/// The most levels one autoplay run may ask for.
constexpr int MaxLevels = 100000;

// Plain storage the parser writes into; main copies it field by field into app::RunOptions once
// parsing has succeeded. `platform`, `device` and `safeArea` are still raw text at that point and
// are interpreted in main. Several defaults (-1 for `frames`, 0 for `maxThrows` and
// `autoplayFail`) lie outside the range their option accepts, so they can only mean that the
// option was not given.
struct Options {
    bool headless = false;
    bool validate = false;
    bool validateLevels = false;
    int frames = -1;
    std::string screenshot;
    std::string dataDir;
    std::string platform;
    std::string remoteConfig;
    std::string analyticsEndpoint;
    std::string adNetwork;
    // Zero is also a seed the user may type, so this value alone cannot tell whether --seed was
    // given; main asks the option's count instead.
    uint64_t seed = 0;
    bool autoplay = false;
    int levels = 1;
    int maxThrows = 0;
    double linger = 0.0;
    std::string frameStats;
    int autoplayFail = 0;
    bool declineRevive = false;
    bool human = false;
    bool verbose = false;
    std::string device;
    std::string safeArea;
};

/// Installs every module into `container` the way the "Loader" scene does, and checks every binding and
/// every signal's command sequence without running anything. Returns the process exit code.
int Validate(corvela::BuildType build, corvela::PlatformType platform,
             const std::shared_ptr<engine::Resources>& resources, const engine::ComponentRegistry& registry) {
    // Declared first because the services below take a reference to it: locals are destroyed in
    // reverse order, so the engine goes last.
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
    app::BindGameComposition(container);
    corvela::AppContext context(container, app::AutoInstalledModules(), build, platform);
    // The check covers what the container holds when it runs, so the shared objects, the engine
    // services, the game composition and then the modules are all bound before Validate is called.
    context.InstallBindings();
    auto report = container.Validate();
    if (report.Ok()) {
        std::printf("validate: every binding and command sequence resolves (%zu modules)\n",
                    context.ActiveModules().size());
        return 0;
    }
    // Each unresolvable dependency gets its own line, so one run shows the full list, and the exit
    // code 1 lets a script notice.
    std::printf("validate: %zu unresolvable dependencies:\n", report.errors.size());
    for (const auto& e : report.errors) std::printf("  %s\n", e.c_str());
    return 1;
}

/// Prints the report matching the packaged level configs to the packaged level areas. Returns the exit code.
int ValidateLevels(engine::Resources& resources) {
    try {
        auto configs = game::LoadPackagedLevelBasedConfigs(resources);
        // The validator takes a shared_ptr while this function has only a reference. The deleter
        // that does nothing keeps the caller the sole owner; without it the Resources would be
        // deleted a second time. The validator must therefore not outlive `resources`, which holds
        // because it is a local.
        game::PrefabLevelsValidator validator(
            std::shared_ptr<engine::Resources>(&resources, [](engine::Resources*) {}));
        // Mismatches are part of the printed text and do not change the exit code; 1 is returned
        // only when loading or matching throws.
        std::fputs(validator.Validate(configs->LevelConfigs).c_str(), stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drowsel: cannot validate the levels: %s\n", error.what());
        return 1;
    }
}

/// Accepts a whole decimal number in [low, high] and nothing else (no sign games, no fractions, no
/// exponent), with a message that names the range.
template <class T>
CLI::Validator WholeNumber(T low, T high) {
    // CLI11 reads an empty returned string as accepted and any other as the error message. The
    // bounds are captured by value because the validator is run later, during parsing, when this
    // call has long returned.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            T value{};
            const auto* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // Parsing must succeed and also consume the whole text: "12x" stops at the x, "1e3" at
            // the e, and "+5" does not start a number for from_chars. Digits too large for T set
            // `error` rather than wrapping. With the range 1..100000, "0" and "100001" parse but
            // fail the bounds.
            if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
                return "\"" + text + "\" is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return {};
        },
        "whole number " + std::to_string(low) + ".." + std::to_string(high));
}

/// Accepts a finite decimal number in [low, high].
CLI::Validator FiniteNumber(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            char* stop = nullptr;
            const double value = std::strtod(text.c_str(), &stop);
            // Empty text needs its own test, since strtod then stops at the start, which is also
            // the end. isfinite is needed for "nan", which would pass both range comparisons
            // because they are false for it. Unlike WholeNumber, an exponent is fine: for 0..3600,
            // "1e3" is accepted as 1000.
            if (text.empty() || stop != text.c_str() + text.size() || !std::isfinite(value) || value < low ||
                value > high)
                return "\"" + text + "\" is not a number from " + fmt::format("{}", low) + " to " +
                       fmt::format("{}", high);
            return {};
        },
        fmt::format("number {}..{}", low, high));
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else so that the start-up times Run reports include parsing the
    // command line and registering the content.
    const auto launched = std::chrono::steady_clock::now();
    // The parser keeps references to these fields and fills them during parse, so `options` has to
    // outlive `cli`.
    Options options;
    CLI::App cli{"Drowsel: flick an object, wake every sleeper of the level at once."};
    cli.add_flag("--headless", options.headless, "run without a window, on a virtual clock");
    cli.add_flag("--validate", options.validate, "install every module, check every dependency and exit");
    cli.add_flag("--validate-levels", options.validateLevels,
                 "report which level configs have no area and which areas no level uses, and exit");
    cli.add_option("--frames", options.frames, "stop after this many frames (exit 0 when start-up succeeded)")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    cli.add_option("--screenshot", options.screenshot, "write the last frame as PNG");
    cli.add_option("--data-dir", options.dataDir,
                   "persistent data folder (default: the per-user data folder)");
    cli.add_option("--platform", options.platform, "run as this platform: editor, android or ios");
    // The pointer is kept to ask later whether the option appeared. T is spelled out because the
    // literal 0 is an int and the upper bound is 64 bits wide, so the compiler could not deduce
    // one type from both.
    auto* seedOption = cli.add_option("--seed", options.seed, "seed of the game's random numbers")
                           ->check(WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    cli.add_option(
        "--remote-config", options.remoteConfig,
        "remote-config endpoint (http or https URL answering a JSON object of key -> value texts); "
        "without it the packaged configs are used");
    cli.add_option("--analytics-endpoint", options.analyticsEndpoint,
                   "base URL the analytics records are uploaded to (e.g. a local tools/analytics-collector); "
                   "without it the packaged settings' endpoint, if any");
    // ExistingFile tests the path while parsing, so a mistyped name ends the program with code 2
    // before any content is registered.
    cli.add_option(
           "--ad-network", options.adNetwork,
           "settings file of the simulated ad network (default: the packaged AdNetworkSimulation.json)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", options.autoplay,
                 "let a bot play through the real input path; exits 0 once --levels levels are completed");
    cli.add_option("--levels", options.levels, "levels the bot completes before it stops (with --autoplay)")
        ->check(WholeNumber(1, MaxLevels));
    cli.add_option("--max-throws", options.maxThrows,
                   "throws after which the bot gives a level up (with --autoplay)")
        ->check(WholeNumber(1, 100000));
    cli.add_option("--linger", options.linger,
                   "seconds the bot leaves each completed screen up (with --autoplay)")
        ->check(FiniteNumber(0.0, 3600.0));
    cli.add_option("--frame-stats", options.frameStats,
                   "write each frame's CPU phases, swap and wait (milliseconds) as CSV to this file");
    cli.add_option("--autoplay-fail", options.autoplayFail,
                   "level in which the bot fires ProcessFail and answers the revive offer (with --autoplay)")
        ->check(WholeNumber(1, MaxLevels));
    cli.add_flag("--decline-revive", options.declineRevive,
                 "with --autoplay-fail: decline the revive offer instead of watching its advertisement");
    cli.add_flag(
        "--human", options.human,
        "with --autoplay: swipe like a person (durations 0.08-0.45 s, lengths 80-500 px, small aim errors)");
    cli.add_flag("--verbose", options.verbose,
                 "print every log line on the console (drowsel.log always has them)");
    // The device names joined with commas, used for the help text here and again in the message
    // for an unknown device.
    std::string devices;
    for (const auto& device : engine::SimulatedDevices())
        devices += (devices.empty() ? "" : ", ") + std::string(device.name);
    cli.add_option("--device", options.device,
                   "simulate a phone screen: its size and the edges its notch and home indicator cover (" +
                       devices + ")");
    cli.add_option(
        "--safe-area", options.safeArea,
        "screen edges covered by the device, pixels: top,bottom,left,right (overrides --device's)");
    // CLI11 reports --help by throwing a Success, which derives from ParseError, so it must be
    // caught first to exit with its own code. For real errors cli.exit prints the message, but its
    // code is dropped for 2, the same code the other rejected arguments below return.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return cli.exit(done);
    } catch (const CLI::ParseError& error) {
        cli.exit(error);
        return 2;
    }

    const auto build = corvela::CompiledBuildType();
    auto platform = corvela::DefaultPlatformType();
    // `platform` already holds the default, so an absent option leaves it alone; given text must
    // parse or the run stops here.
    if (!options.platform.empty() && !corvela::ParsePlatformType(options.platform, platform)) {
        std::cerr << "drowsel: unknown platform \"" << options.platform << "\" (editor, android or ios)\n";
        return 2;
    }

    auto resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    // Must come before the branches below, since validation, the level report and the game all
    // work on this content.
    app::RegisterContent(registry, *resources);
    // Both checks return before the run is set up, so --device and --safe-area are not examined
    // with them. If both flags are given, --validate wins.
    if (options.validate) return Validate(build, platform, resources, registry);
    if (options.validateLevels) return ValidateLevels(*resources);

    app::RunOptions run;
    run.build = build;
    run.platform = platform;
    run.headless = options.headless;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.dataDir = options.dataDir;
    run.remoteConfig = options.remoteConfig;
    run.analyticsEndpoint = options.analyticsEndpoint;
    run.adNetwork = options.adNetwork;
    // Left empty unless --seed was typed, so "--seed 0" still asks for seed 0 while no option
    // leaves the choice to Run.
    if (seedOption->count() > 0) run.seed = options.seed;
    run.autoplay = options.autoplay;
    run.levels = options.levels;
    run.maxThrows = options.maxThrows;
    run.linger = options.linger;
    run.frameStats = options.frameStats;
    run.autoplayFail = options.autoplayFail;
    // The flag is phrased as a refusal, the run option as consent, hence the negation: with no
    // flag the bot accepts.
    run.acceptRevive = !options.declineRevive;
    run.human = options.human;
    run.verbose = options.verbose;
    run.launched = launched;
    // Without a device, width and height stay 0, which means the runner's default size.
    if (!options.device.empty()) {
        const auto* device = engine::FindSimulatedDevice(options.device);
        if (device == nullptr) {
            std::cerr << "drowsel: unknown device \"" << options.device << "\" (" << devices << ")\n";
            return 2;
        }
        run.width = device->width;
        run.height = device->height;
        run.safeArea = device->safeArea;
    }
    // Comes after the device so that explicit insets replace the device's edges while its width
    // and height are kept.
    if (!options.safeArea.empty()) {
        const auto insets = engine::ParseScreenInsets(options.safeArea);
        if (!insets) {
            std::cerr << "drowsel: --safe-area wants top,bottom,left,right in whole pixels, not \""
                      << options.safeArea << "\"\n";
            return 2;
        }
        run.safeArea = *insets;
    }
    // `resources` and `registry` are used by reference during the run and live in main until it
    // returns. No outcome is requested, so the exit code is all that comes back from an autoplay
    // run.
    return app::Run(run, resources, registry);
}
