#include "engine/runner/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/runner/detail/RunnerFont.h"

namespace engine {

namespace {

WindowDesc WindowFor(const RunnerDesc& desc) {
    WindowDesc w = desc.window;
    if (desc.mode == RunnerMode::Offscreen) {
        w.hidden = true;
        w.vsync = false;  // off-screen frames are not shown, so nothing to wait for
    }
    return w;
}

// Paused windows still pump events at this period so focus and quit are noticed.
constexpr auto PausedPoll = std::chrono::milliseconds(10);

}  // namespace

WindowRunner::WindowRunner(Engine& engine, const RunnerDesc& runnerDesc)
    : engine(engine),
      desc(runnerDesc),
      events(engine.GetApplication(), runnerDesc.mode == RunnerMode::Offscreen) {
    auto created = Window::Create(WindowFor(desc));
    if (!created) throw std::runtime_error(created.error);
    window = std::move(created.window);
    windowSize = window->DrawableSize();
    size = PictureFor(windowSize).first;

    meshes = std::make_shared<MeshLibrary>();
    GlRendererDesc rendererDesc;
    rendererDesc.meshes = meshes;
    rendererDesc.font = detail::LoadRunnerFont(desc.loadFont);
    rendererDesc.width = size.x;
    rendererDesc.height = size.y;
    rendererDesc.samples = desc.samples;
    rendererDesc.present = !window->Hidden();
    rendererDesc.programCache = desc.programCache;
    renderer = std::make_shared<GlRenderer>(rendererDesc);
    scene = std::make_unique<SceneRenderer>(engine, renderer, meshes);
    Fit(windowSize);
    // What a picture without a scene draws (a splash) compiles now: the first frame still waits for it,
    // but holds only its own drawing.
    renderer->WarmUp(std::nullopt);
    events.onResize = [this](glm::ivec2 newSize) { Fit(newSize); };

    if (desc.fixedFrameSeconds > 0.0) {
        virtualClock = std::make_shared<VirtualFrameClock>();
        engine.SetClock(virtualClock);
    } else {
        steadyClock = std::make_shared<SteadyFrameClock>();
        engine.SetClock(steadyClock);
    }
    Log::InfoF("Runner: {} window {}x{}, {} driver, {}, vsync {}, dpi {}",
               window->Hidden() ? "hidden" : "visible", size.x, size.y, window->VideoDriver(),
               GlRenderer::ContextDescription(), window->VsyncActive() ? "on" : "off", window->DisplayDpi());
}

std::pair<glm::ivec2, glm::ivec2> WindowRunner::PictureFor(glm::ivec2 window) {
    // Wider than 9:16: a portrait picture of the full height.
    if (window.x <= 0 || window.y <= 0 || static_cast<long>(window.x) * 16 <= static_cast<long>(window.y) * 9)
        return {window, glm::ivec2(0)};
    const int width = std::max(1, static_cast<int>(std::lround(window.y * 9.0 / 16.0)));
    return {glm::ivec2(width, window.y), glm::ivec2((window.x - width) / 2, 0)};
}

void WindowRunner::Fit(glm::ivec2 newWindowSize) {
    if (newWindowSize.x <= 0 || newWindowSize.y <= 0) return;  // minimised: keep the last picture
    windowSize = newWindowSize;
    const auto [picture, at] = PictureFor(windowSize);
    size = picture;
    pictureAt = at;
    renderer->Resize(picture.x, picture.y);
    renderer->SetPresentation(windowSize, at);
    scene->SetViewportSize(picture);
}

void WindowRunner::SetInputSink(InputSink sink) {
    if (!sink) {
        events.input = nullptr;
        return;
    }
    // Pointer positions come from the window, top-left origin; the game's picture starts pictureAt.x in.
    events.input = [this, sink = std::move(sink)](const WindowEvent& event) {
        WindowEvent inPicture = event;
        inPicture.position.x -= static_cast<float>(pictureAt.x);
        sink(inPicture);
    };
}

WindowRunner::~WindowRunner() {
    // The renderer's GL objects must go before the window's context.
    scene.reset();
    renderer.reset();
    window.reset();
}

int WindowRunner::RunFrames(int frames) {
    Application& application = engine.GetApplication();
    int run = 0;
    while (!stopped && (frames <= 0 || run < frames)) {
        for (const InputEvent& event : window->PollEvents()) events.Handle(event);
        if (events.QuitReceived()) {
            application.NotifyQuitting();
            stopped = true;
            break;
        }
        if (!events.ShouldRunFrames()) {
            // Time spent in the background is not frame time: start counting afresh on return.
            lastFrameTime = -1.0;
            std::this_thread::sleep_for(PausedPoll);
            continue;
        }
        RunOneFrame();
        ++run;
        if (application.QuitRequested()) {
            application.NotifyQuitting();
            stopped = true;
        }
    }
    return run;
}

void WindowRunner::SetFrameStats(std::shared_ptr<FrameStats> frameStats) {
    stats = std::move(frameStats);
    engine.SetPhaseTiming(stats != nullptr);
}

void WindowRunner::RunOneFrame() {
    engine.GetApplication().NotifyPlaying();
    FrameTimes times;
    if (stats) times.startedAt = FrameStats::Now();
    const double frameStart = steadyClock ? steadyClock->Now() : 0.0;
    double dt = 0.0;
    if (virtualClock) {
        virtualClock->Advance(desc.fixedFrameSeconds);
        dt = desc.fixedFrameSeconds;
    } else {
        // The first frame after a start or a pause gets a nominal step instead of the gap.
        dt = lastFrameTime < 0.0 ? 1.0 / 60.0 : frameStart - lastFrameTime;
        lastFrameTime = frameStart;
    }
    warmedSinceFrame = false;
    engine.RunFrame(dt);
    double mark = stats ? FrameStats::Now() : 0.0;
    // Each stage's share of the frame, measured only while a trace is being written.
    auto lap = [&](double& into) {
        if (!stats) return;
        const double now = FrameStats::Now();
        into = now - mark;
        mark = now;
    };
    if (beforeShow) beforeShow();
    lap(times.overlay);
    if (!window->Hidden()) window->Swap();
    lap(times.swap);
    if (warmUpPending) {
        warmUpPending = false;
        // Every mesh draws with the same programs, so any one stands in for them.
        renderer->WarmUp(meshes->Get(MeshDesc::Sphere(0.5f, 8, 4)));
        warmedSinceFrame = true;
        lap(times.warmUp);
    }
    if (steadyClock) times.wait = WaitForNextFrame(frameStart);
    if (stats) {
        times.phases = engine.LastPhaseSeconds();
        stats->Record(times);
    }
}

double WindowRunner::WaitForNextFrame(double frameStart) {
    if (window->Hidden()) return 0.0;
    int target = engine.GetApplication().TargetFrameRate();
    // Without vsync nothing else holds the loop back; the display rate is not known, so assume 60.
    if (target <= 0 && !window->VsyncActive()) target = 60;
    if (target <= 0) return 0.0;
    const double deadline = frameStart + 1.0 / target;
    const double now = steadyClock->Now();
    if (deadline <= now) return 0.0;
    std::this_thread::sleep_for(std::chrono::duration<double>(deadline - now));
    return steadyClock->Now() - now;
}

bool WindowRunner::Screenshot(const std::string& path) {
    // A frame drawn straight into the window is gone from its back buffer once swapped: the last frame's
    // data is drawn again (nothing has run since) and read before any swap.
    // So is a frame a warm-up has drawn over.
    if ((renderer->DrawsIntoWindow() || warmedSinceFrame) && renderer->Stats().frames > 0)
        renderer->Render(scene->LastFrame());
    return WritePng(path, renderer->ReadPixels());
}

}  // namespace engine
