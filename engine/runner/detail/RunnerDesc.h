#pragma once
// How the application wants to be run: in a window, off-screen in a hidden window, or headless.
#include <filesystem>

#include "engine/base/ScreenInsets.h"
#include "engine/window/WindowDesc.h"

namespace engine {

/// Where frames are shown.
enum class RunnerMode {
    /// A visible window with the GL renderer on the steady clock.
    Window,
    /// A hidden window with the GL renderer (screenshots, benchmarks under Xvfb); falls back to headless when
    /// no GL context can be had.
    Offscreen,
    /// No window: the virtual clock and the null renderer; screenshots are rendered off-screen on demand.
    Headless,
};

/// Settings of CreateRunner; the defaults are a visible portrait window.
struct RunnerDesc {
    RunnerMode mode = RunnerMode::Window;
    /// Title, size (screen coordinates) and vsync of the window; for headless runs the size is the picture's.
    WindowDesc window;
    /// Multisample count of the GL renderer's 3D scene (0 or 1: none). The default, -1, leaves the choice to
    /// the renderer: 4 on a GPU, none on a software rasteriser, where it would cost most of the frame.
    int samples = -1;
    /// Seconds per frame on a virtual clock; 0 uses the steady clock (ignored headless, which always uses a
    /// virtual clock, 1/60 s when 0).
    double fixedFrameSeconds = 0.0;
    /// Loads the default font so UI text can be drawn (a missing font is logged, not fatal).
    bool loadFont = true;
    /// Headless: builds every frame and hands it to the null renderer. False skips that work (a run that only
    /// simulates); screenshots still build the frame they show.
    bool drawHeadlessFrames = true;
    /// Edges of the picture the device covers, pixels of the picture; what IRunner::SafeAreaInsets reports.
    /// A desktop has none, so this is how a phone's notch and home indicator are simulated.
    ScreenInsets safeArea;
    /// Folder the GL renderer keeps its linked shader programs in between runs (empty: none).
    std::filesystem::path programCache;
};

}  // namespace engine
