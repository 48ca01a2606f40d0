#include "game/Game.Analytics/FPSCounter.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace game {
namespace {

/// The index nearest to `count` × `percent` / 100; a product halfway between two integers goes to the even
/// one. Whole numbers keep the halfway cases exact (30 × 0.95 is 28.5, which no binary fraction quite
/// reaches).
size_t NearestIndex(size_t count, size_t percent) {
    const size_t whole = count * percent / 100;
    const size_t rest = count * percent % 100;
    if (rest * 2 > 100 || (rest * 2 == 100 && whole % 2 == 1)) return whole + 1;
    return whole;
}

}  // namespace

void FPSCounter::Awake() {
    if (framesCount < 11) {
        throw std::invalid_argument(
            "FPSCounter: framesCount is " + std::to_string(framesCount) +
            "; it must be at least 11 so the 95th-percentile index stays in the window");
    }
    framesLenghtData.assign(static_cast<size_t>(framesCount), 0.0f);
    currentFrame = 0;
}

void FPSCounter::Update() {
    if (auto* running = engine::Engine::Current()) RecordFrame(running->GetTime().UnscaledDeltaTime());
}

void FPSCounter::RecordFrame(float seconds) {
    // Empty only when Awake refused its window size; such a counter measures nothing.
    if (framesLenghtData.empty()) return;
    framesLenghtData[static_cast<size_t>(currentFrame)] = seconds;
    if (++currentFrame < framesCount) return;
    const FPSAnalyzed analyzed = Analyse(framesLenghtData);
    std::fill(framesLenghtData.begin(), framesLenghtData.end(), 0.0f);
    currentFrame = 0;
    if (signalBus) signalBus->Fire(analyzed);
}

FPSAnalyzed FPSCounter::Analyse(std::vector<float>& durations) {
    std::sort(durations.begin(), durations.end());
    const size_t count = durations.size();
    // Summed in double so 1200 small floats do not drift.
    const double sum = std::accumulate(durations.begin(), durations.end(), 0.0);
    FPSAnalyzed result;
    result.AvgFrameLenght = static_cast<float>(sum / static_cast<double>(count) * 1000.0);
    result.MaxFrameLenght = durations.back() * 1000.0f;
    result.MedianFrameLenght = durations[count / 2] * 1000.0f;
    result.PercentileFrameLenght80 = durations[std::min(count - 1, NearestIndex(count, 80))] * 1000.0f;
    result.PercentileFrameLenght95 = durations[std::min(count - 1, NearestIndex(count, 95))] * 1000.0f;
    return result;
}

}  // namespace game
