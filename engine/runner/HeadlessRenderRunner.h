#pragma once
// Runs an Engine headless (the core HeadlessRunner's virtual clock, the null renderer, no window and no
// GL call) and renders off-screen only when asked for a screenshot: then a hidden window and a GL renderer
// draw the scene as it is, once, if a GL context can be had; otherwise the null renderer's picture is
// written and a log line says why. Main thread only.
#include <memory>

#include "engine/core/FrameStats.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/runner/IRunner.h"
#include "engine/runner/RunnerDesc.h"

namespace engine {

/// The headless runner with the scene renderer attached.
class HeadlessRenderRunner final : public IRunner {
public:
    /// Drives `engine` (kept by reference) with frames of desc.fixedFrameSeconds (1/60 s when 0).
    HeadlessRenderRunner(Engine& engine, const RunnerDesc& desc);

    int RunFrames(int frames) override;
    bool Stopped() const override { return stopped; }
    /// Renders the scene as it is now off-screen and writes it; without GL, the null renderer's picture.
    bool Screenshot(const std::string& path) override;
    SceneRenderer& GetSceneRenderer() override { return *scene; }
    IRenderer& Renderer() override { return *null; }
    bool DrawsWithGl() const override { return false; }
    /// Headless runs have no window events; the sink is kept but never called.
    void SetInputSink(InputSink sink) override { input = std::move(sink); }
    glm::ivec2 DrawableSize() const override { return size; }
    float DisplayDpi() const override { return 0.0f; }
    void SetFrameStats(std::shared_ptr<FrameStats> stats) override;
    ScreenInsets SafeAreaInsets() const override { return desc.safeArea; }

    /// The core runner (virtual clock, before-frame hooks).
    HeadlessRunner& Core() { return core; }

private:
    Engine& engine;
    RunnerDesc desc;
    HeadlessRunner core;
    glm::ivec2 size;
    std::shared_ptr<Font> font;
    std::shared_ptr<MeshLibrary> meshes;
    std::shared_ptr<NullRenderer> null;
    std::unique_ptr<SceneRenderer> scene;
    InputSink input;
    std::shared_ptr<FrameStats> stats;
    bool stopped = false;
};

}  // namespace engine
