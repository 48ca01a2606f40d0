// scene-view: looks at a content scene. Boots an engine, registers the graphics components, loads
// "Scenes/<name>" through the instantiator and runs it in the window runner for a number of frames (or
// until the window closes); optionally writes a screenshot of the last frame. --bench measures the frame
// time of a heavy lit scene instead.
#include <CLI/CLI.hpp>

#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchScene.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/VirtualCameraComponent.h"
#include "engine/render/IRenderer.h"
#include "engine/resources/Instantiator.h"
#include "engine/runner/CreateRunner.h"
#include "engine/runner/WindowRunner.h"

namespace {

// Settings of one run, with the values used when an option is absent. A benchmark builds its own
// scene, so it ignores the frame count, screenshot and camera, and uses the scene name only in the
// window title.
struct Options {
    std::string scene = "DevScene";
    int frames = 0;
    std::string screenshot;
    bool headless = false;
    bool offscreen = false;
    std::string camera;
    bool bench = false;
    int benchFrames = 300;
    int width = 540;
    int height = 960;
    int samples = 4;
};

// Nearest-rank percentile for p from 0 to 1; adding 0.5 before the cast rounds to the closest
// index. For 300 values, p = 0.95 gives 284.55 and so index 284, and p = 0.5 gives index 150. It
// sorts its own copy.
double Percentile(std::vector<double> values, double p) {
    // Without this return, size() - 1 would wrap around on an empty list.
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Turns the options into a runner description for both the normal run and the benchmark. Headless
// wins when --offscreen is given as well.
engine::RunnerDesc DescFor(const Options& options) {
    engine::RunnerDesc desc;
    desc.mode = options.headless    ? engine::RunnerMode::Headless
                : options.offscreen ? engine::RunnerMode::Offscreen
                                    : engine::RunnerMode::Window;
    desc.window.title = "Drowsel scene view: " + options.scene;
    desc.window.width = options.width;
    desc.window.height = options.height;
    desc.samples = options.samples;
    return desc;
}

// Runs the heavy scene one frame at a time and prints the timings. It loads no content, so it
// needs neither the resources nor the component registry that Run sets up.
int RunBench(const Options& options) {
    engine::Engine engine;
    engine::RunnerDesc desc = DescFor(options);
    desc.mode = engine::RunnerMode::Offscreen;  // unthrottled, nothing shown
    // Matches the 1/60 second per frame that the billboard source below assumes.
    desc.fixedFrameSeconds = 1.0 / 60.0;
    auto result = engine::CreateRunner(engine, desc);
    // A runner may be created and still not draw with GL, and timing that would say nothing about
    // rendering, so both cases end here. The check also has to precede the cast below.
    if (!result || !result.runner->DrawsWithGl()) {
        std::fprintf(stderr, "scene-view --bench: needs a GL context (run it under xvfb-run)\n");
        return 1;
    }
    engine::IRunner& runner = *result.runner;
    // Finish is called through the concrete window runner. A runner of another type would make
    // this reference cast throw, which main reports as an error.
    auto& window = dynamic_cast<engine::WindowRunner&>(runner);
    sceneview::BuildBenchScene(engine.GetScenes().CreateScene("Bench"));
    // Declared outside the loop because the billboard callback captures it by reference. The loop
    // must go on using this same variable; a new one in the for statement would leave the
    // billboards frozen at time 0.
    int frame = 0;
    runner.GetSceneRenderer().SetParticleSource([&frame](std::vector<engine::Billboard>& out) {
        sceneview::AddBenchBillboards(out, static_cast<float>(frame) / 60.0f);
    });
    // Frames 0 to 29 run without being recorded, so start-up work stays out of the figures.
    const int warmup = 30;
    std::vector<double> times;
    for (frame = 0; frame < warmup + options.benchFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        runner.RunFrames(1);
        // Waits for the drawing to complete before the clock is read; otherwise queued GL work
        // could fall into a later sample.
        window.Finish();
        if (frame >= warmup) {
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const auto& stats = runner.Renderer().Stats();
    const glm::ivec2 size = runner.DrawableSize();
    std::printf("scene-view bench: %dx%d, %d samples, %s\n", size.x, size.y, options.samples,
                engine::GlRenderer::ContextDescription().c_str());
    std::printf("  scene: %d items (%d visible, %d batches, %d shadows), %d billboards, %d draw calls\n",
                stats.drawItems, stats.visibleItems, stats.opaqueBatches, stats.shadows, stats.billboards,
                stats.drawCalls);
    const double median = Percentile(times, 0.5);
    std::printf(
        "  frame time over %zu frames (engine frame + scene build + render + finish): median %.2f ms, "
        "p95 %.2f ms (target median <= 8 ms: %s)\n",
        times.size(), median, Percentile(times, 0.95), median <= 8.0 ? "met" : "missed");
    return 0;
}

// Shows one content scene, or hands over to the benchmark. Returns 1 when the scene is missing or
// does not load or no runner can be created, 2 when the screenshot fails, and otherwise the
// application's own exit code.
int Run(const Options& options) {
    if (options.bench) return RunBench(options);
    engine::Engine engine;
    engine::Resources resources;
    engine::ComponentRegistry registry;
    // Registration and the scene loader must be in place before the load is requested below, as
    // the loader builds the scene's objects through this registry.
    engine::RegisterGraphicsComponents(registry);
    engine::Instantiator instantiator(resources, registry);
    instantiator.InstallSceneLoader(engine.GetScenes());
    // Checked before the runner is created, so a mistyped name ends with a clear message and the
    // resource root, without opening a window.
    if (!resources.Exists("Scenes/" + options.scene)) {
        std::fprintf(stderr, "scene-view: no scene \"%s\" under %s\n", options.scene.c_str(),
                     resources.Root().string().c_str());
        return 1;
    }

    auto result = engine::CreateRunner(engine, DescFor(options));
    if (!result) {
        std::fprintf(stderr, "scene-view: %s\n", result.error.c_str());
        return 1;
    }
    engine::IRunner& runner = *result.runner;
    // Escape goes through the application's Quit, so its exit code is what Run returns at the end.
    runner.SetInputSink([&engine](const engine::WindowEvent& e) {
        if (e.type == engine::InputEventType::KeyDown && e.keyName == "Escape")
            engine.GetApplication().Quit();
    });
    bool failed = false;
    // Subscribed before the load is requested, so the callback is there when the scene arrives.
    auto loaded = engine.GetScenes().OnSceneLoaded([](engine::Scene& scene) {
        engine::Log::InfoF("scene-view: loaded {} ({} root objects)", scene.Name(), scene.RootCount());
    });
    (void)engine.GetScenes().LoadSceneAsync(options.scene);
    // The load is only requested above; this frame carries it out, so the scene can be looked up
    // and its cameras searched. It counts towards --frames: for 60, one runs here and 59 below.
    runner.RunFrames(1);
    // The result of the load call is discarded, so success is judged by whether the scene can now
    // be found by name.
    if (engine.GetScenes().GetSceneByName(options.scene) == nullptr) {
        std::fprintf(stderr, "scene-view: the scene \"%s\" did not load (see the log)\n",
                     options.scene.c_str());
        failed = true;
    } else if (!options.camera.empty()) {
        bool found = false;
        // The search does not stop at the first match, so every virtual camera with this name gets
        // the raised priority.
        for (auto* vcam : engine.GetScenes().FindObjectsOfType<engine::VirtualCameraComponent>(true)) {
            if (vcam->GetGameObject().Name() == options.camera) {
                vcam->SetPriority(1000);
                found = true;
            }
        }
        // An unknown camera name is only a warning; the run goes on with the priorities the scene
        // came with.
        if (!found)
            engine::Log::Warning("<color=yellow>scene-view: no virtual camera \"" + options.camera +
                                 "\"</color>");
    }
    // The first frame loaded the scene; 0 frames means until the window closes.
    if (!failed && options.frames != 1) runner.RunFrames(options.frames > 1 ? options.frames - 1 : 0);
    // Taken after the remaining frames have run, and skipped when the scene did not load. A failed
    // write returns 2 at once, in place of the application's exit code.
    if (!failed && !options.screenshot.empty()) {
        if (!runner.Screenshot(options.screenshot)) return 2;
        engine::Log::InfoF("scene-view: wrote {}", options.screenshot);
    }
    return failed ? 1 : engine.GetApplication().ExitCode();
}

}  // namespace

// Fills the options from the command line and runs. An exception from Run is printed and turned
// into exit code 1.
int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Shows a content scene in the game window."};
    app.add_option("--scene", options.scene, "Scene name under resources/Scenes");
    app.add_option("--frames", options.frames, "Frames to run before exiting (0: until the window closes)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--headless", options.headless,
                 "No window: virtual clock, null renderer; screenshots off-screen");
    app.add_flag("--offscreen", options.offscreen, "Render every frame into a hidden window");
    app.add_option("--camera", options.camera, "Show this virtual camera (raises its priority)");
    app.add_flag("--bench", options.bench,
                 "Measure frame times of a scene of 40 lit objects and 500 billboards");
    app.add_option("--bench-frames", options.benchFrames, "Frames measured in --bench mode")
        ->check(CLI::PositiveNumber);
    app.add_option("--width", options.width, "Window width")->check(CLI::PositiveNumber);
    app.add_option("--height", options.height, "Window height")->check(CLI::PositiveNumber);
    app.add_option("--samples", options.samples, "Multisample count (0: off)")->check(CLI::Range(0, 16));
    // Returns from main directly when parsing stops, as it does for --help or a value outside its
    // range.
    CLI11_PARSE(app, argc, argv);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene-view: %s\n", e.what());
        return 1;
    }
}
