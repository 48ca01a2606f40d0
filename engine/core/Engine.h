#pragma once
// One run of the engine: its clock, time, application settings, frame loop, scenes, routines and the
// main thread's posted-work queue. The runner (window, headless, or a test) creates exactly one and
// drives it with RunFrame. While it exists it is Engine::Current() and its MainThreadQueue is the
// creating thread's SynchronizationContext::Current(). Main thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "detail/Time.h"
#include "engine/async/SynchronizationContext.h"
#include "engine/core/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace detail {
class RoutineRunner;
class Lifecycle;
}  // namespace detail

/// What an Engine starts with; every field has a usable default.
struct EngineDesc {
    /// Source of real time; null: the steady system clock.
    std::shared_ptr<FrameClock> clock;
    /// Application version text; empty: the build's project version.
    std::string version;
    /// Persistent data folder; empty: Application::DefaultPersistentDataPath().
    std::filesystem::path persistentDataPath;
};

/// The engine of one run. See PlayerLoop.h for the order of a frame.
class Engine {
public:
    /// Becomes Engine::Current() and the creating thread's SynchronizationContext until destroyed.
    explicit Engine(EngineDesc desc = {});
    /// Destroys every object of every scene (with their OnDisable/OnDestroy), then the rest.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that exists now, or nullptr. The one process-wide pointer of the engine: components and
    /// GameObject::Create use it to find their engine.
    static Engine* Current();
    /// Current(), or throws std::logic_error naming `what` when no engine exists.
    static Engine& RequireCurrent(const char* what);

    /// Frame time of this engine.
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    /// Application settings and pause/quit notifications.
    Application& GetApplication() { return application; }
    /// Where engine systems register their per-phase callbacks.
    PlayerLoop& GetLoop() { return loop; }
    /// Loaded scenes, the active scene and the persistent scene.
    SceneManager& GetScenes() { return *scenes; }
    /// The main thread's posted-work queue, drained in the PostedWork phase.
    MainThreadQueue& GetMainQueue() { return mainQueue; }
    /// The clock RealtimeSinceStartup() reads.
    const FrameClock& GetClock() const { return *clock; }
    /// Replaces the clock (runners do this before the first frame). Before the first frame
    /// RealtimeSinceStartup() restarts from 0; later it goes on from its current value.
    void SetClock(std::shared_ptr<FrameClock> newClock);

    /// Runs one frame whose unscaled duration is `unscaledSeconds` (capped at Time::MaximumDeltaTime()).
    /// Not re-entrant: calling it from inside a frame throws std::logic_error.
    void RunFrame(double unscaledSeconds);
    /// True while RunFrame runs.
    bool InFrame() const { return inFrame; }
    /// The phase running now (meaningful while InFrame()).
    LoopPhase CurrentPhase() const { return phase; }
    /// Measures each phase of the following frames on the steady clock (off by default: it reads the clock
    /// ten times a frame).
    void SetPhaseTiming(bool on) {
        phaseTiming = on;
        phaseSeconds.fill(0.0);
    }
    /// Wall seconds each phase of the last frame took, indexed by LoopPhase; zeros unless
    /// SetPhaseTiming(true).
    const std::array<double, LoopPhaseCount>& LastPhaseSeconds() const { return phaseSeconds; }

    /// Counts changes of any object's pose, parent or layer (Transform and GameObject report them), so a
    /// system that mirrors them can tell cheaply that nothing changed since it last looked.
    std::uint64_t SceneChanges() const { return sceneChanges; }
    /// Internal: one more change for SceneChanges().
    void NoteSceneChange() { ++sceneChanges; }
    /// Counts the changes that kept lists of UI elements depend on: objects and components coming, going,
    /// activating, enabling, changing parent or order anywhere, moves of the transforms that report them
    /// (UI elements'), and the UI's own settings, so lists built at one count stay good while it holds. Each
    /// object also counts the ones in its subtree (GameObject::UiChangesWithin()).
    std::uint64_t UiChanges() const { return uiChanges; }
    /// Internal: one more change for UiChanges().
    void NoteUiChange() { ++uiChanges; }
    /// Internal: queues an object for the EndOfFrameDestroy phase (used by Object::Destroy).
    void ScheduleDestroy(std::shared_ptr<Object> object);
    /// Internal: the routine runner (used by Component).
    detail::RoutineRunner& Routines() { return *routines; }
    /// Internal: the component lists the phases iterate (used by the lifecycle).
    detail::Lifecycle& Components() { return *components; }

private:
    void RunPhase(LoopPhase which);
    void EnterPhase(LoopPhase which);
    void RunFixedPhase();
    void DestroyPending();

    std::shared_ptr<FrameClock> clock;
    Time time;
    Application application;
    PlayerLoop loop;
    MainThreadQueue mainQueue;
    std::unique_ptr<detail::Lifecycle> components;
    std::unique_ptr<detail::RoutineRunner> routines;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::shared_ptr<Object>> destroyQueue;
    std::vector<std::shared_ptr<Object>> spareDestroyBatch;  // DestroyPending's batch, kept empty
    bool inFrame = false;
    LoopPhase phase = LoopPhase::Input;
    bool phaseTiming = false;
    std::uint64_t sceneChanges = 0;
    std::uint64_t uiChanges = 0;
    std::array<double, LoopPhaseCount> phaseSeconds{};
    std::chrono::steady_clock::time_point phaseStart;
    Engine* previousEngine;
    SynchronizationContext* previousContext;
};

}  // namespace engine
