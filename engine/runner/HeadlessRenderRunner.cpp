/*
 * Steps the engine on a fixed frame time with a null renderer, and builds a GL renderer just for
 * the length of a screenshot. The scene renderer, null renderer and temporary GL renderer share
 * one mesh library. Screenshots draw the current state without stepping the engine, so taking one
 * does not advance the run.
 */
#include "engine/runner/HeadlessRenderRunner.h"

#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/runner/detail/RunnerFont.h"
#include "engine/window/Window.h"

namespace engine {

// Initialisation follows the declaration order in the header: the null renderer needs meshes, font
// and size, and the scene needs the null renderer. A frame time of zero or less becomes 1/60 s.
HeadlessRenderRunner::HeadlessRenderRunner(Engine& engine, const RunnerDesc& runnerDesc)
    : engine(engine),
      desc(runnerDesc),
      core(engine, runnerDesc.fixedFrameSeconds > 0.0 ? runnerDesc.fixedFrameSeconds : 1.0 / 60.0),
      size(runnerDesc.window.width, runnerDesc.window.height),
      font(detail::LoadRunnerFont(runnerDesc.loadFont)),
      meshes(std::make_shared<MeshLibrary>()),
      null(std::make_shared<NullRenderer>(meshes, font, size.x, size.y)),
      scene(std::make_unique<SceneRenderer>(engine, null, meshes)) {
    scene->SetViewportSize(size);
    scene->SetDrawEveryFrame(runnerDesc.drawHeadlessFrames);
}

int HeadlessRenderRunner::RunFrames(int frames) {
    if (stopped) return 0;
    Application& application = engine.GetApplication();
    application.NotifyPlaying();
    int run = 0;
    while (frames <= 0 || run < frames) {
        FrameTimes times;
        if (stats) times.startedAt = FrameStats::Now();
        core.Step();
        if (stats) {
            times.phases = engine.LastPhaseSeconds();
            stats->Record(times);
        }
        ++run;
        // Checked after the step, so the quitting frame counts: RunFrames(10) with a quit in the
        // third frame returns 3, and later calls return 0.
        if (application.QuitRequested()) {
            application.NotifyQuitting();
            stopped = true;
            break;
        }
    }
    return run;
}

void HeadlessRenderRunner::SetFrameStats(std::shared_ptr<FrameStats> frameStats) {
    stats = std::move(frameStats);
    // Phase timing is on just while stats are attached, because RunFrames reads LastPhaseSeconds
    // only then.
    engine.SetPhaseTiming(stats != nullptr);
}

bool HeadlessRenderRunner::Screenshot(const std::string& path) {
    WindowDesc hidden = desc.window;
    hidden.hidden = true;
    hidden.vsync = false;
    std::string reason;
    {
        // The GL renderer is declared after the window in this scope, so it is destroyed first,
        // while the window still exists.
        auto created = Window::Create(hidden);
        if (created) {
            try {
                const glm::ivec2 drawable = created.window->DrawableSize();
                GlRendererDesc rendererDesc;
                rendererDesc.meshes = meshes;
                rendererDesc.font = font;
                rendererDesc.width = drawable.x;
                rendererDesc.height = drawable.y;
                rendererDesc.samples = desc.samples;
                rendererDesc.present = false;
                rendererDesc.programCache = desc.programCache;
                GlRenderer gl(rendererDesc);
                // The hidden window's drawable size may differ from the configured one, so the
                // scene takes it for this frame; both the normal and the exception path put the
                // old size back.
                scene->SetViewportSize(drawable);
                FrameData frame;
                scene->BuildFrame(frame);
                gl.Render(frame);
                const Image image = gl.ReadPixels();
                scene->SetViewportSize(size);
                Log::InfoF("Runner: screenshot rendered off-screen with {}",
                           GlRenderer::ContextDescription());
                return WritePng(path, image);
            } catch (const std::exception& e) {
                reason = e.what();
                scene->SetViewportSize(size);
            }
        } else {
            reason = created.error;
        }
    }
    Log::Warning("<color=yellow>Runner: no GL context for the screenshot (" + reason +
                 "); writing the NullRenderer's picture instead</color>");
    // With drawHeadlessFrames off, the null renderer has no current picture, so one frame is built
    // and rendered for it here.
    if (!desc.drawHeadlessFrames) {
        FrameData frame;
        scene->BuildFrame(frame);
        null->Render(frame);
    }
    return WritePng(path, null->ReadPixels());
}

}  // namespace engine
