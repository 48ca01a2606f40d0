#pragma once
// A runner drives one Engine: it owns the clock, the renderer and (for windowed runs) the window, and
// runs frames until a bound or a quit. Main thread only.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/ScreenInsets.h"
#include "engine/runner/WindowEvent.h"

namespace engine {

class SceneRenderer;
class IRenderer;
class FrameStats;

/// The frame driver the application talks to.
class IRunner {
public:
    virtual ~IRunner() = default;

    /// Runs up to `frames` frames (0 or less: until quit), stopping after a frame in which the
    /// application asked to quit or the window was closed (the quitting notification is raised then).
    /// Returns the number of frames run.
    virtual int RunFrames(int frames) = 0;
    /// True once the run stopped for a quit; later RunFrames calls run nothing.
    virtual bool Stopped() const = 0;
    /// Writes the last frame to `path` as PNG; false (and an error log) when there is none or the file fails.
    virtual bool Screenshot(const std::string& path) = 0;

    /// The scene renderer; plug particle, UI and pose sources in here.
    virtual SceneRenderer& GetSceneRenderer() = 0;
    /// The renderer frames are drawn with.
    virtual IRenderer& Renderer() = 0;
    /// True when frames are drawn with OpenGL (false: the null renderer).
    virtual bool DrawsWithGl() const = 0;
    /// Receives pointer, touch and key events (replaces the previous sink; null drops them).
    virtual void SetInputSink(InputSink sink) = 0;
    /// Size of the picture in pixels.
    virtual glm::ivec2 DrawableSize() const = 0;
    /// Diagonal DPI of the display; 0 when unknown (and headless).
    virtual float DisplayDpi() const = 0;
    /// Records every following frame into `stats` (null stops recording).
    virtual void SetFrameStats(std::shared_ptr<FrameStats> stats) = 0;
    /// The picture's edges that the device covers, pixels (the platform's safe area).
    virtual ScreenInsets SafeAreaInsets() const = 0;
};

}  // namespace engine
