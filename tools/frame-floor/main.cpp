// frame-floor: the least a windowed frame can cost here. It opens the game's window (same description,
// hence the same SDL flags and GL 3.3 core context), clears and swaps, paced to 60 frames a second the way
// the game's window runner paces, and writes the same frame-time CSV as the game's --frame-stats, so the
// two can be set side by side on one display (compare.py does that).
#include <CLI/CLI.hpp>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/FrameStats.h"
#include "engine/window/Window.h"

namespace {

constexpr double FramePeriod = 1.0 / 60.0;

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1800;
    std::string statsFile;
    CLI::App cli{
        "frame-floor: an empty window that clears and swaps at 60 fps (the floor of a frame's cost)."};
    cli.add_option("--frames", frames, "frames to run (0: until the window is closed)");
    cli.add_option("--frame-stats", statsFile, "write per-frame times as CSV to this file");
    CLI11_PARSE(cli, argc, argv);

    engine::WindowDesc desc;  // the game's own window description
    auto created = engine::Window::Create(desc);
    if (!created) {
        std::fprintf(stderr, "frame-floor: %s\n", created.error.c_str());
        return 1;
    }
    engine::Window& window = *created.window;
    std::unique_ptr<engine::FrameStats> stats;
    if (!statsFile.empty()) stats = std::make_unique<engine::FrameStats>(statsFile);

    bool quit = false;
    for (int frame = 0; !quit && (frames <= 0 || frame < frames); ++frame) {
        engine::FrameTimes times;
        times.startedAt = engine::FrameStats::Now();
        const double frameStart = SteadyNow();
        for (const engine::InputEvent& event : window.PollEvents())
            if (event.type == engine::InputEventType::Quit) quit = true;
        const glm::ivec2 size = window.DrawableSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.53f, 0.75f, 0.92f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const double drawn = SteadyNow();
        times.phases[static_cast<size_t>(engine::LoopPhase::Render)] = drawn - frameStart;
        window.Swap();
        const double swapped = SteadyNow();
        times.swap = swapped - drawn;
        // Vsync or not, the game's runner sleeps to the end of the frame's period; so does the floor.
        const double deadline = frameStart + FramePeriod;
        if (deadline > swapped)
            std::this_thread::sleep_for(std::chrono::duration<double>(deadline - swapped));
        times.wait = SteadyNow() - swapped;
        if (stats) stats->Record(times);
    }
    return 0;
}
