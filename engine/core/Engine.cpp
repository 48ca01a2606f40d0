/*
 * Drives the program frame by frame and owns what a frame needs: time, component lifecycle,
 * routines, scenes and the main queue. RunFrame goes through the phases in a fixed order, and a
 * phase with engine work of its own does that before the loop's entries for it. Objects given to
 * ScheduleDestroy wait until after the late updates and are destroyed before rendering.
 * Construction makes this engine and its queue current; destruction puts the previous ones back.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/RoutineRunner.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

std::shared_ptr<FrameClock> ClockOrDefault(std::shared_ptr<FrameClock> clock) {
    return clock ? std::move(clock) : std::make_shared<SteadyFrameClock>();
}
}  // namespace

Engine::Engine(EngineDesc desc)
    : clock(ClockOrDefault(std::move(desc.clock))),
      time(*clock),
      components(std::make_unique<detail::Lifecycle>(*this)),
      routines(std::make_unique<detail::RoutineRunner>(*this)),
      scenes(std::make_unique<SceneManager>(*this)),
      previousEngine(currentEngine),
      previousContext(SynchronizationContext::Current()) {
    if (!desc.version.empty()) application.SetVersion(std::move(desc.version));
    if (!desc.persistentDataPath.empty()) {
        application.SetPersistentDataPath(std::move(desc.persistentDataPath));
    }
    currentEngine = this;
    SynchronizationContext::SetCurrent(&mainQueue);
}

Engine::~Engine() {
    // An exception leaving a destructor would end the program, so it is logged here.
    try {
        scenes->DestroyAll();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    destroyQueue.clear();
    scenes.reset();
    routines.reset();
    // Restored only if still ours, since a later engine may have taken over.
    if (currentEngine == this) currentEngine = previousEngine;
    if (SynchronizationContext::Current() == &mainQueue) SynchronizationContext::SetCurrent(previousContext);
}

Engine* Engine::Current() {
    return currentEngine;
}

Engine& Engine::RequireCurrent(const char* what) {
    if (currentEngine == nullptr) {
        throw std::logic_error(std::string(what) + " needs an engine::Engine; none exists");
    }
    return *currentEngine;
}

void Engine::SetClock(std::shared_ptr<FrameClock> newClock) {
    // Read before the clock is swapped, to carry the elapsed time over: with 12 seconds elapsed
    // and a new clock reading 500, the start becomes 488.
    const double realtime = time.FrameCount() == 0 ? 0.0 : time.RealtimeSinceStartup();
    clock = ClockOrDefault(std::move(newClock));
    time.clock = clock.get();
    time.startRealtime = clock->Now() - realtime;
}

void Engine::ScheduleDestroy(std::shared_ptr<Object> object) {
    destroyQueue.push_back(std::move(object));
}

void Engine::EnterPhase(LoopPhase which) {
    if (phaseTiming) {
        const auto now = std::chrono::steady_clock::now();
        // The elapsed time belongs to the phase being left, not the one being entered.
        phaseSeconds[static_cast<size_t>(phase)] += std::chrono::duration<double>(now - phaseStart).count();
        phaseStart = now;
    }
    phase = which;
}

void Engine::RunPhase(LoopPhase which) {
    EnterPhase(which);
    loop.Run(which);
}

void Engine::RunFixedPhase() {
    EnterPhase(LoopPhase::FixedUpdate);
    // Outside the loop, so waiting components start even in a frame with no fixed step due.
    components->RunStarts();
    while (time.NextFixedStep()) {
        components->RunFixedUpdates();
        loop.Run(LoopPhase::FixedUpdate);
    }
}

void Engine::DestroyPending() {
    // Repeats because destroying one object may schedule more; those go in the same call.
    while (!destroyQueue.empty()) {
        // The queue and the batch trade storage, so destroying objects allocates nothing once both have
        // grown (a nested call only goes without the kept storage).
        std::vector<std::shared_ptr<Object>> batch;
        batch.swap(spareDestroyBatch);
        batch.clear();
        batch.swap(destroyQueue);
        for (auto& object : batch) {
            // Covers an object queued twice or already destroyed along with another.
            if (object->IsDestroyed()) continue;
            try {
                detail::Lifecycle::DestroyNow(*object);
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
        batch.clear();
        spareDestroyBatch.swap(batch);
    }
}

void Engine::RunFrame(double unscaledSeconds) {
    if (inFrame) throw std::logic_error("Engine::RunFrame was called from inside a frame");
    inFrame = true;
    // Resets the flag even when the frame throws; otherwise every later RunFrame would be refused.
    struct FrameGuard {
        Engine* self;
        ~FrameGuard() { self->inFrame = false; }
    } guard{this};

    if (phaseTiming) {
        phaseSeconds.fill(0.0);
        phaseStart = std::chrono::steady_clock::now();
    }
    application.NotifyPlaying();
    time.BeginFrame(unscaledSeconds);
    // Set directly so that no time is booked to the previous frame's last phase; the scene
    // requests below count as Input time.
    phase = LoopPhase::Input;
    scenes->ProcessRequests(time.FrameCount());

    RunPhase(LoopPhase::Input);
    RunFixedPhase();

    EnterPhase(LoopPhase::Update);
    components->RunUpdates();
    loop.Run(LoopPhase::Update);

    EnterPhase(LoopPhase::Routines);
    routines->Step();
    loop.Run(LoopPhase::Routines);

    RunPhase(LoopPhase::NextFrame);

    EnterPhase(LoopPhase::PostedWork);
    // A throwing posted task must not cost the frame its late updates, destruction and rendering.
    try {
        mainQueue.RunPending();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    loop.Run(LoopPhase::PostedWork);

    EnterPhase(LoopPhase::LateUpdate);
    components->RunLateUpdates();
    loop.Run(LoopPhase::LateUpdate);

    EnterPhase(LoopPhase::EndOfFrameDestroy);
    DestroyPending();
    loop.Run(LoopPhase::EndOfFrameDestroy);

    RunPhase(LoopPhase::Render);
    EnterPhase(LoopPhase::Render);  // books the render phase's time
}

}  // namespace engine
