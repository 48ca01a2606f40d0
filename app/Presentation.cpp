/*
 * Builds what a run needs in order to be seen, heard and played, and takes it down again in
 * reverse. The constructor opens the runner first, because the UI size, the timers and the drawing
 * all depend on it, then creates the systems and connects them through callbacks. Poses, particles
 * and UI are pulled by the scene renderer, while window events are pushed into Route, which passes
 * them to the UI and the input queue. Several callbacks hold raw pointers to members, so the
 * destructor's order matters as much as the constructor's.
 */
#include "app/Presentation.h"

#include "engine/async/Timers.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleService.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/haptics/HapticsService.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenService.h"
#ifdef DROWSEL_DEBUG_BUILD
#include "engine/debug/DebugPanelHost.h"
#endif
#include "engine/runner/HeadlessRenderRunner.h"
#include "engine/runner/WindowRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/Game.Flow/Scenes.h"

namespace app {

namespace {
// Converts a simulated particle into what the renderer draws. Rotation changes unit on the way: a
// particle turned by 180 degrees becomes a billboard turned by about 3.14 radians.
engine::Billboard ToBillboard(const engine::Particle& p) {
    engine::Billboard b;
    b.position = p.position;
    b.size = p.size;
    b.colour = p.colour;
    b.rotation = glm::radians(p.rotation);
    // There is no default case, so a sprite kind added without a case here keeps the shape a new
    // Billboard starts with.
    switch (p.sprite) {
        case engine::SpriteKind::SoftCircle:
            b.shape = engine::SpriteShape::SoftCircle;
            break;
        case engine::SpriteKind::Star:
            b.shape = engine::SpriteShape::Star;
            break;
        case engine::SpriteKind::Confetti:
            b.shape = engine::SpriteShape::Confetti;
            break;
        case engine::SpriteKind::LetterZ:
            b.shape = engine::SpriteShape::LetterZ;
            break;
    }
    return b;
}
}  // namespace

Presentation::Presentation(engine::Engine& engine, bool headless, glm::ivec2 size,
                           engine::ScreenInsets safeArea)
    : engine(engine), headless(headless) {
    engine::RunnerDesc desc;
    desc.mode = headless ? engine::RunnerMode::Headless : engine::RunnerMode::Window;
    desc.window.title = "Drowsel";
    // Each side is taken on its own: {800, 0} sets the width and leaves the height at the
    // descriptor's default.
    if (size.x > 0) desc.window.width = size.x;
    if (size.y > 0) desc.window.height = size.y;
    desc.safeArea = safeArea;
    desc.programCache = engine.GetApplication().PersistentDataPath() / "gl-programs";
    // Nothing looks at a headless run's frames except a screenshot, which builds its own.
    desc.drawHeadlessFrames = false;
    auto result = engine::CreateRunner(engine, desc);
    if (!result && !headless) {
        engine::Log::Warning("No window could be opened (" + result.error + "); running headless");
        // The parameter hides the member of the same name and stays false after this fallback.
        // Code below that depends on the mode has to read this->headless, or a run without a
        // window would ask for a real audio device.
        this->headless = true;
        desc.mode = engine::RunnerMode::Headless;
        result = engine::CreateRunner(engine, desc);
    }
    // Thrown before any system or subscription exists. The destructor does not run for a
    // constructor that throws, so nothing that needs its ordered teardown may be set up above this
    // line.
    if (!result) throw std::runtime_error("No runner could be created: " + result.error);
    runner = std::move(result.runner);

    physics = std::make_unique<engine::PhysicsWorld>(engine);
    input = std::make_unique<engine::InputSystem>(engine);
    engine::AudioServiceDesc sound;
    sound.output = this->headless ? engine::AudioOutput::Silent : engine::AudioOutput::Device;
    audio = engine::AudioService::Install(engine, std::move(sound));
    engine::HapticsServiceDesc touch;
    touch.output = this->headless ? engine::HapticsOutput::Log : engine::HapticsOutput::Rumble;
    haptics = engine::HapticsService::Install(engine, std::move(touch));
    particles = engine::ParticleService::Install(engine);
    tweens = engine::TweenService::Install(engine);

    // The UI lays out for the picture's size, which a window may change at any frame.
    engine::EventSystem::Get(engine).SetScreenSize(glm::vec2(runner->DrawableSize()));
    engine::EventSystem::Get(engine).SetSafeAreaInsets(runner->SafeAreaInsets());
    auto* picture = runner.get();
    engine::Engine* owner = &engine;
    // The callback keeps a raw pointer to the runner, so this subscription has to end before the
    // runner does. Find can return null, in which case the frame leaves the sizes alone.
    screenSize = engine.GetLoop().Add(
        engine::LoopPhase::Input,
        [picture, owner] {
            if (auto* events = engine::EventSystem::Find(*owner)) {
                events->SetScreenSize(glm::vec2(picture->DrawableSize()));
                events->SetSafeAreaInsets(picture->SafeAreaInsets());
            }
        },
        -100);

    // Headless runs advance timers with their virtual clock, so they never wait for wall time.
    if (auto* offline = dynamic_cast<engine::HeadlessRenderRunner*>(runner.get())) {
        engine::Timers::Shared().SetMode(engine::Timers::Mode::Manual);
        // The base is read once, when the callback is made, and each call sets an absolute time.
        // With a base of 5000 and 0.25 seconds the timers stand at 5250 ms; fractions of a
        // millisecond are cut off but do not add up over frames.
        timers = offline->Core().OnBeforeFrame([base = engine::Timers::Shared().Now()](double seconds) {
            engine::Timers::Shared().AdvanceTo(base + static_cast<int64_t>(seconds * 1000.0));
        });
    } else {
        // Set explicitly because the timers are shared beyond this object and the destructor does
        // not restore their mode.
        engine::Timers::Shared().SetMode(engine::Timers::Mode::RealTime);
    }

    auto& scene = runner->GetSceneRenderer();
    auto* world = physics.get();
    scene.SetPoseSource([world](const engine::Transform& t) { return world->InterpolatedLocalToWorld(t); });
    auto* effects = particles.get();
    // The scratch vector lives in the lambda, hence mutable, and clearing it keeps its memory for
    // the next call. Billboards are appended, so entries already in the output stay.
    scene.SetParticleSource(
        [effects, collected = std::vector<engine::Particle>()](std::vector<engine::Billboard>& out) mutable {
            collected.clear();
            effects->CollectParticles(collected);
            for (const auto& p : collected) out.push_back(ToBillboard(p));
        });
    // Shared ownership through the capture keeps the drawer alive for as long as the callback
    // exists.
    auto drawer = std::make_shared<engine::UiRenderer>();
    scene.SetUiSource([drawer, owner](engine::FrameData& frame) {
        if (auto* events = engine::EventSystem::Find(*owner)) drawer->BuildDrawList(*events, frame);
    });
    runner->SetInputSink([this](const engine::WindowEvent& event) { Route(event); });

    // The renderer warms up behind the still splash after the frame that adds "Loader", the lightest one of
    // start-up (the next starts the game): llvmpipe's first-draw compiles (~30 ms) go there instead of into
    // the first frames that show the level.
    if (auto* windowed = dynamic_cast<engine::WindowRunner*>(runner.get())) {
        warmUp = engine.GetScenes().OnSceneLoaded([windowed](engine::Scene& scene) {
            if (scene.Name() == game::Scenes::Loader) windowed->WarmUpAfterThisFrame();
        });
    }

#ifdef DROWSEL_DEBUG_BUILD
    // Development builds carry the debug panel over the game window; it sees SDL events before the game.
    if (auto* windowed = dynamic_cast<engine::WindowRunner*>(runner.get())) {
        auto& window = windowed->GetWindow();
        debugPanel =
            std::make_unique<engine::DebugPanelHost>(window.NativeWindow(), window.NativeGlContext());
        debugPanel->AddOptionsPage(engine);
        auto* panel = debugPanel.get();
        // Both hooks hold the bare panel pointer, so they must be removed before the panel is
        // destroyed.
        window.SetRawEventFilter([panel](const SDL_Event& event) { return panel->ProcessEvent(event); });
        windowed->SetBeforeShow([panel] { panel->Render(); });
    }
#endif
}

Presentation::~Presentation() {
    // The runner stops feeding events before the systems it feeds go away.
    if (runner) runner->SetInputSink(nullptr);
    // A cast from a null or headless runner gives null and skips this block. The hooks go first
    // because they call into the panel reset just below.
    if (auto* windowed = dynamic_cast<engine::WindowRunner*>(runner.get())) {
        windowed->SetBeforeShow(nullptr);
        windowed->GetWindow().SetRawEventFilter(nullptr);
    }
#ifdef DROWSEL_DEBUG_BUILD
    // The panel was built on the window's GL context, so it goes while the runner still owns that
    // window.
    debugPanel.reset();
#endif
    // These subscriptions end while the runner and the engine their callbacks use still exist.
    timers = {};
    screenSize = {};
    warmUp = {};
    tweens.reset();
    particles.reset();
    haptics.reset();
    audio.reset();
    input.reset();
    physics.reset();
    runner.reset();
}

// Handles real window events and those passed to Inject alike, so both take the same path.
void Presentation::Route(const engine::WindowEvent& event) {
    auto& ui = engine::EventSystem::Get(engine);
    auto& queue = input->Events();
    // Any device other than touch counts as the mouse.
    const auto device = event.device == engine::PointerDevice::Touch ? engine::InputDevice::Touchscreen
                                                                     : engine::InputDevice::Mouse;
    // The UI sees a press first, so a press on a button never becomes a gameplay drag.
    switch (event.type) {
        case engine::InputEventType::PointerDown:
            ui.InjectPointerDown(event.position, event.pointerId);
            // The queue receives the device but not the pointer id, which only the UI is given.
            queue.InjectPointerDown(event.position, device);
            break;
        case engine::InputEventType::PointerMove:
            ui.InjectPointerMove(event.position, event.pointerId);
            queue.InjectPointerMove(event.position, device);
            break;
        case engine::InputEventType::PointerUp:
            ui.InjectPointerUp(event.position, event.pointerId);
            queue.InjectPointerUp(event.position, device);
            break;
        case engine::InputEventType::KeyDown:
        case engine::InputEventType::KeyUp:
            // Keys go to the input queue alone, and one without a known name is dropped.
            if (auto name = engine::KeyNameFromSdl(event.keyName))
                queue.InjectKey(*name, event.type == engine::InputEventType::KeyDown);
            break;
        case engine::InputEventType::Resized:
            ui.SetScreenSize(glm::vec2(event.size));
            break;
        default:
            break;
    }
}

}  // namespace app
