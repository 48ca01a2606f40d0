#pragma once
// How the game window is opened.
#include <string>

namespace engine {

/// Window creation settings; the defaults are the portrait phone shape.
struct WindowDesc {
    std::string title = "Drowsel";
    /// Window size in screen coordinates (the drawable may be larger on high-DPI displays).
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// An unmapped window for off-screen rendering (screenshots, benchmarks under Xvfb).
    bool hidden = false;
    bool vsync = true;
};

}  // namespace engine
