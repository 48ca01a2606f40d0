#pragma once
// Haptics on a game controller's rumble motors through SDL. It looks for a controller that can rumble
// on every request (so one plugged in later is picked up) and, while there is none, logs the request
// like LogHaptics does.
#include <memory>
#include <string>

#include "engine/haptics/IHaptics.h"

namespace engine {

/// Controller rumble where a controller exists, a log line otherwise. Needs the platform loop to pump
/// SDL events so controllers are detected; Update() drives multi-part patterns. Main thread only.
class SdlRumbleHaptics final : public IHaptics {
public:
    /// Starts SDL's game-controller subsystem; on failure every request is only logged.
    SdlRumbleHaptics();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    void PlayPreset(HapticPreset preset) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration) override;
    void PlayPattern(const HapticPattern& pattern) override;
    void Stop() override;
    void Update(float seconds) override;

    /// True when a controller that can rumble is open (looks for one if none is).
    bool HasController();
    /// Name of the open controller; empty when there is none.
    std::string ControllerName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
