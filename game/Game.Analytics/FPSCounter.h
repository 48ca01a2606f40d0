#pragma once
// Measures frame times in windows of `framesCount` frames and fires FPSAnalyzed after each window.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "game/Game.Analytics/FPSAnalyzed.h"

namespace game {

/// A scene component of the game scene. Its per-frame work allocates nothing: one array of `framesCount`
/// floats is made in Awake and reused; sorting and the signal happen once per window. Main thread.
class FPSCounter final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&FPSCounter::signalBus); }

    /// Set in content: frames per measuring window (at least 11, so the 95th-percentile index stays inside).
    int framesCount = 1200;

    /// Records one frame of `seconds` (unscaled) and analyses the window once it is full; Update() calls it
    /// with the frame's duration.
    void RecordFrame(float seconds);

    /// The statistics of `durations` (seconds; sorted in place), in milliseconds.
    static FPSAnalyzed Analyse(std::vector<float>& durations);

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::SignalBus> signalBus;
    std::vector<float> framesLenghtData;
    int currentFrame = 0;
};

}  // namespace game
