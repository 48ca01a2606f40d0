#pragma once
// Runs an Engine in an SDL window with the GL renderer: real (steady) time or a fixed virtual step, vsync
// and the application's target frame rate, pause on focus loss and minimise, quit on close, resize to the
// renderer and the cameras, and input events to a sink. A hidden window renders off-screen. A window wider
// than a portrait phone screen shows a portrait picture, centred, its sides filled with the scene's sky;
// the game (cameras, UI, pointer positions) sees only that picture. Main thread only.
#include <memory>
#include <utility>

#include "detail/IRunner.h"
#include "detail/RunnerDesc.h"
#include "detail/WindowEventRouter.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/Window.h"

namespace engine {

/// The windowed (or hidden-window) runner.
class WindowRunner final : public IRunner {
public:
    /// Opens the window (hidden for RunnerMode::Offscreen) and the GL renderer and installs the clock into
    /// `engine` (kept by reference). Throws std::runtime_error with the reason when either cannot be had.
    WindowRunner(Engine& engine, const RunnerDesc& desc);
    ~WindowRunner() override;

    int RunFrames(int frames) override;
    bool Stopped() const override { return stopped; }
    bool Screenshot(const std::string& path) override;
    SceneRenderer& GetSceneRenderer() override { return *scene; }
    IRenderer& Renderer() override { return *renderer; }
    bool DrawsWithGl() const override { return true; }
    void SetInputSink(InputSink sink) override;
    /// The picture's size: the window's, or the portrait part of a wider window.
    glm::ivec2 DrawableSize() const override { return size; }
    /// The picture a window of `window` pixels shows: the whole window up to the portrait aspect (9:16),
    /// else the centred portrait part of it, full height. Returns the picture's size and lower-left corner.
    static std::pair<glm::ivec2, glm::ivec2> PictureFor(glm::ivec2 window);
    float DisplayDpi() const override { return window->DisplayDpi(); }
    void SetFrameStats(std::shared_ptr<FrameStats> stats) override;
    ScreenInsets SafeAreaInsets() const override { return desc.safeArea; }

    /// The window (for the debug panel's backend).
    Window& GetWindow() { return *window; }
    /// Runs after each frame is drawn, before it is shown (overlays such as the debug panel). Null removes
    /// it.
    void SetBeforeShow(std::function<void()> overlay) { beforeShow = std::move(overlay); }
    /// Blocks until the GPU has finished the frames so far (frame-time measurements).
    void Finish() { renderer->Finish(); }
    /// Once this frame is shown, has the renderer draw every kind of thing once off the picture
    /// (GlRenderer::WarmUp), so that the driver's first-draw compiles fall in this frame's spare time (say,
    /// while a scene loads behind a still splash) and not in the first frame that shows the scene. The trace
    /// books it apart from the frame's cost.
    void WarmUpAfterThisFrame() { warmUpPending = true; }

private:
    void RunOneFrame();
    void Fit(glm::ivec2 windowSize);
    double WaitForNextFrame(double frameStart);

    Engine& engine;
    RunnerDesc desc;
    std::unique_ptr<Window> window;
    std::shared_ptr<MeshLibrary> meshes;
    std::shared_ptr<GlRenderer> renderer;
    std::unique_ptr<SceneRenderer> scene;
    std::function<void()> beforeShow;
    std::shared_ptr<FrameStats> stats;
    std::shared_ptr<SteadyFrameClock> steadyClock;
    std::shared_ptr<VirtualFrameClock> virtualClock;
    detail::WindowEventRouter events;
    glm::ivec2 size{0};
    // Lower-left corner of the picture in the window, pixels from the bottom left.
    glm::ivec2 pictureAt{0};
    glm::ivec2 windowSize{0};
    double lastFrameTime = -1.0;
    bool stopped = false;
    bool warmUpPending = false;
    // The back buffer or target holds the warm-up's leftovers rather than the last frame.
    bool warmedSinceFrame = false;
};

}  // namespace engine
