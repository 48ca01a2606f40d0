// render-preview: the renderer's test bench. Opens the window, draws the preview scene for a number of
// frames (or until closed), optionally writes a screenshot of the last frame, or measures frame times.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "PreviewScene.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PngWriter.h"
#include "engine/window/Window.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: Mesa and D-Bus keep allocations for the life of the process and unload before
// the leak check, which would turn every run into a failure. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    // The sanitizer runtime looks this function up by name at startup and reads the returned
    // string as its default options, so the name and the C linkage must stay as they are.
    return "detect_leaks=0";
}
#endif

namespace {

/// --samples not given.
constexpr int SamplesUnset = -2;

// Settings of one run. Each initial value is what applies when the option is absent, because the
// parser writes only to the fields whose options were given.
struct Options {
    int frames = 0;
    std::string screenshot;
    bool bench = false;
    // Counts measured frames only. The warm-up comes on top, so the default of 300 draws 330
    // frames.
    int benchFrames = 300;
    /// Draws the room with this many sleepers instead of the two (or, with --bench, the measuring scene).
    int sleepers = 0;
    bool hidden = false;
    int width = 540;
    int height = 960;
    // The starting value lies outside the 0 to 16 that the parser accepts, which lets Run tell
    // "not given" from an explicit 0.
    int samples = SamplesUnset;
    bool vsync = true;
};

// Picks the value at the nearest rank, without interpolating, for p from 0 to 1. With 300 values,
// p = 0.95 gives 284.05 and so index 284; p = 0.5 gives 149.5, which lround takes up to 150. The
// vector is passed by value so that sorting leaves the caller's list in frame order.
double Percentile(std::vector<double> values, double p) {
    // Must come before the index is computed: size() is unsigned, so size() - 1 on an empty list
    // would wrap to a huge number.
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

// Uses the steady clock, which never jumps when the system time is adjusted.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Returns the process exit code: 0 when done, 1 when no window could be created, 2 when the
// screenshot could not be written. The window is created before the renderer because GL calls need
// a context, and being declared first it is also destroyed after it.
int Run(const Options& options) {
    engine::WindowDesc desc;
    desc.title = options.bench ? "Drowsel render benchmark" : "Drowsel render preview";
    desc.width = options.width;
    desc.height = options.height;
    desc.hidden = options.hidden;
    // Frame times are measured unthrottled.
    desc.vsync = options.vsync && !options.bench;
    auto created = engine::Window::Create(desc);
    if (!created) {
        std::fprintf(stderr, "render-preview: %s\n", created.error.c_str());
        return 1;
    }
    engine::Window& window = *created.window;

    std::shared_ptr<engine::Font> font;
    // A font that cannot be loaded is not fatal: the pointer stays null, a warning is logged and
    // the run goes on without text.
    try {
        font = engine::Font::LoadDefault();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("<color=yellow>render-preview: no text: ") + e.what() + "</color>");
    }
    auto meshes = std::make_shared<engine::MeshLibrary>();
    // Sizes come from the drawable and not from the options, since on a scaled display its pixel
    // count can differ from the window size asked for.
    glm::ivec2 size = window.DrawableSize();
    engine::GlRendererDesc rendererDesc;
    rendererDesc.meshes = meshes;
    rendererDesc.font = font;
    rendererDesc.width = size.x;
    rendererDesc.height = size.y;
    // The preview is for looking, so it smooths edges even where that is slow; the benchmark measures
    // what the renderer picks by itself unless told otherwise.
    rendererDesc.samples = options.samples != SamplesUnset ? options.samples : (options.bench ? -1 : 4);
    rendererDesc.present = !options.hidden;
    engine::GlRenderer renderer(rendererDesc);
    engine::Log::InfoF("render-preview: {}x{} drawable, {} driver, GL {}, dpi {}", size.x, size.y,
                       window.VideoDriver(), engine::GlRenderer::ContextDescription(), window.DisplayDpi());

    // The first 30 benchmark frames are drawn but not recorded, so one-time start-up work does not
    // distort the figures.
    const int warmup = options.bench ? 30 : 0;
    // Zero means no limit. A benchmark ignores --frames and is always finite, because its frame
    // count is checked to be positive.
    const int total = options.bench ? warmup + options.benchFrames : options.frames;
    std::vector<double> renderTimes;
    std::vector<double> frameTimes;
    bool running = true;
    for (int frame = 0; running && (total <= 0 || frame < total); ++frame) {
        // Events are handled before the scene is built, so a resize reaches the renderer and the
        // scene in the same frame. A quit does not break out: the current frame is still
        // completed, which lets it be saved as the screenshot.
        for (const auto& e : window.PollEvents()) {
            if (e.type == engine::InputEventType::Quit) {
                running = false;
            }
            if (e.type == engine::InputEventType::Resized) {
                size = e.size;
                renderer.Resize(size.x, size.y);
            }
        }
        // A fixed step keeps screenshots of the same frame identical from run to run.
        const float seconds = static_cast<float>(frame) / 60.0f;
        // The clock starts after event handling, so the recorded times cover building the scene
        // but not polling the window.
        const auto start = std::chrono::steady_clock::now();
        // A sleeper count wins over --bench here; with both given, the crowded room is what gets
        // measured.
        const engine::FrameData data =
            options.sleepers > 0 ? preview::BuildSleepersFrame(*meshes, size, seconds, options.sleepers)
            : options.bench      ? preview::BuildBenchFrame(*meshes, size, seconds)
                                 : preview::BuildPreviewFrame(*meshes, size, seconds);
        renderer.Render(data);
        if (options.bench) {
            // GL may queue commands and run them later. Waiting here makes the sample include the
            // drawing itself and not just its submission.
            renderer.Finish();
            if (frame >= warmup) {
                renderTimes.push_back(MillisecondsSince(start));
            }
        }
        // An unlimited run has no last frame by count, so there only a quit triggers the
        // screenshot.
        const bool last = total > 0 && frame == total - 1;
        if ((last || !running) && !options.screenshot.empty()) {
            if (!engine::WritePng(options.screenshot, renderer.ReadPixels())) {
                return 2;
            }
            engine::Log::InfoF("render-preview: wrote {}", options.screenshot);
        }
        window.Swap();
        // Measured from the same start as the render time, so this sample contains that one plus
        // what follows it, including the swap.
        if (options.bench && frame >= warmup) {
            frameTimes.push_back(MillisecondsSince(start));
        }
    }

    if (options.bench) {
        const auto& stats = renderer.Stats();
        std::printf("render-preview bench: %dx%d, %d samples, %s\n", size.x, size.y, renderer.Samples(),
                    engine::GlRenderer::ContextDescription().c_str());
        std::printf(
            "  scene: %d items (%d visible, %d batches, %d shadows), %d billboards, %d UI quads, %d glyphs, "
            "%d draw calls\n",
            stats.drawItems, stats.visibleItems, stats.opaqueBatches, stats.shadows, stats.billboards,
            stats.uiQuads, stats.glyphs, stats.drawCalls);
        const double median = Percentile(renderTimes, 0.5);
        std::printf(
            "  render time over %zu frames (build + render + finish): median %.2f ms, p95 %.2f ms "
            "(target median <= 8 ms: %s)\n",
            renderTimes.size(), median, Percentile(renderTimes, 0.95), median <= 8.0 ? "met" : "missed");
        // Counts the frames that took longer than one 60 Hz refresh, 1000 / 60 or about 16.67 ms.
        // The result is a signed iterator difference, hence %td below.
        const auto over =
            std::count_if(frameTimes.begin(), frameTimes.end(), [](double ms) { return ms > 1000.0 / 60.0; });
        std::printf(
            "  whole frame including the swap: median %.2f ms, p95 %.2f ms, max %.2f ms, %td over 16.7 ms\n",
            Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.95), Percentile(frameTimes, 1.0), over);
    }
    return 0;
}

}  // namespace

// Binds each option to a field, parses, then runs. Exceptions that escape Run are printed and
// become exit code 1.
int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Draws the renderer's preview scene in a window."};
    app.add_option("--frames", options.frames, "Frames to draw before exiting (0: until the window closes)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--bench", options.bench, "Measure frame times of a heavy scene and print median and p95");
    app.add_option("--bench-frames", options.benchFrames, "Frames measured in --bench mode")
        ->check(CLI::PositiveNumber);
    // The lower bound of 1 keeps 0 free to mean "not given" in Run.
    app.add_option(
           "--sleepers", options.sleepers,
           "Draw the room with this many sleepers (with --bench: measure it instead of the heavy scene)")
        ->check(CLI::Range(1, 256));
    app.add_flag("--hidden", options.hidden, "Render off-screen into a hidden window");
    app.add_option("--width", options.width, "Window width")->check(CLI::PositiveNumber);
    app.add_option("--height", options.height, "Window height")->check(CLI::PositiveNumber);
    app.add_option(
           "--samples", options.samples,
           "Multisample count for the 3D scene (0: off; default 4 for the preview, automatic for --bench)")
        ->check(CLI::Range(0, 16));
    // The leading "!" makes this a negated flag: giving --no-vsync stores false in the field.
    app.add_flag("!--no-vsync", options.vsync, "Do not wait for vertical sync");
    // This macro returns from main by itself on --help or a bad argument, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render-preview: %s\n", e.what());
        return 1;
    }
}
