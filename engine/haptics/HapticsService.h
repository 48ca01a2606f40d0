#pragma once
// The haptics of one Engine: the device behind IHaptics (controller rumble in the window, the log
// headless, or one given by a test), advanced once per frame on unscaled time so timed patterns play out
// in real time whatever the game's time scale.
//
// Like every engine service (see AudioService.h): created explicitly with Install(engine, desc), which
// registers the per-frame callback and returns the owner (destroy it before the engine); found with
// Of(engine) through the library's one process-wide table from engine to service. Main thread only.
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/core/PlayerLoop.h"
#include "engine/haptics/IHaptics.h"

namespace engine {

class Engine;

/// Which haptics device a HapticsService opens when none is given.
enum class HapticsOutput {
    Log,     ///< LogHaptics: one log line per request (headless runs)
    Rumble,  ///< SdlRumbleHaptics: a game controller's motors, logging while none is plugged in (window)
};

/// What HapticsService::Install starts with.
struct HapticsServiceDesc {
    /// Device to open when `haptics` is null.
    HapticsOutput output = HapticsOutput::Log;
    /// A ready device (a test's RecordingHaptics, say); taken over by the service.
    std::unique_ptr<IHaptics> haptics;
};

/// One engine's haptics device.
class HapticsService {
public:
    /// Phase and order of the per-frame update: the very start of the frame, so a pattern started during
    /// a frame is advanced only by the time that passes after it started.
    static constexpr LoopPhase Phase = LoopPhase::Input;
    static constexpr int LoopOrder = -1000;

    /// Creates the haptics of `engine` (kept by reference) and registers its update. Throws
    /// std::logic_error when `engine` already has a HapticsService.
    static std::unique_ptr<HapticsService> Install(Engine& engine, HapticsServiceDesc desc = {});
    /// The service installed on `engine`, or nullptr.
    static HapticsService* Of(const Engine& engine);
    /// Of(engine), or throws std::logic_error naming `what` when none is installed.
    static HapticsService& Require(const Engine& engine, const char* what);

    /// Stops whatever plays and leaves the engine's table.
    ~HapticsService();
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    /// The engine it belongs to.
    Engine& GetEngine() const { return engine; }
    /// The device requests go to.
    IHaptics& Haptics() { return *haptics; }

private:
    HapticsService(Engine& engine, std::unique_ptr<IHaptics> haptics);
    void Tick();

    Engine& engine;
    std::unique_ptr<IHaptics> haptics;
    Subscription tick;
};

}  // namespace engine
