#pragma once
// Puts the engine's per-run systems together around one runner: physics, input actions, audio, haptics,
// particles, tweens, the UI event system, the scene renderer's UI, particle and pose sources, and window
// events routed to UI first, gameplay second.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/ScreenInsets.h"
#include "engine/base/Subscription.h"
#include "engine/runner/CreateRunner.h"

namespace engine {
class AudioService;
class DebugPanelHost;
class Engine;
class HapticsService;
class InputSystem;
class ParticleService;
class PhysicsWorld;
class TweenService;
}  // namespace engine

namespace app {

class Presentation {
public:
    /// Opens the runner `headless` asks for (a window otherwise; without a display it falls back to headless
    /// and says so) and creates the systems for `engine` (kept by reference; must outlive this). `size` is
    /// the window's (or picture's) in pixels, a side of 0 keeping the default; `safeArea` the screen edges
    /// the simulated device covers.
    Presentation(engine::Engine& engine, bool headless, glm::ivec2 size = {0, 0},
                 engine::ScreenInsets safeArea = {});
    ~Presentation();

    engine::IRunner& Runner() { return *runner; }
    engine::InputSystem& Input() { return *input; }
    bool Headless() const { return headless; }
    /// The debug panel of a development build's window; null otherwise.
#ifdef DROWSEL_DEBUG_BUILD
    engine::DebugPanelHost* DebugPanel() {
        return debugPanel.get();
    }
#else
    engine::DebugPanelHost* DebugPanel() {
        return nullptr;
    }
#endif
    /// Routes `event` as if the window had sent it (what the autoplay bot plays through).
    void Inject(const engine::WindowEvent& event) {
        Route(event);
    }

private:
    void Route(const engine::WindowEvent& event);

    engine::Engine& engine;
    bool headless;
    std::unique_ptr<engine::IRunner> runner;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::AudioService> audio;
    std::unique_ptr<engine::HapticsService> haptics;
    std::unique_ptr<engine::ParticleService> particles;
    std::unique_ptr<engine::TweenService> tweens;
#ifdef DROWSEL_DEBUG_BUILD
    std::unique_ptr<engine::DebugPanelHost> debugPanel;
#endif
    engine::Subscription screenSize;
    engine::Subscription timers;
    engine::Subscription warmUp;
};

}  // namespace app
