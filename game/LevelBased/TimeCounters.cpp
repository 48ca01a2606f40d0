#include <algorithm>

#include "engine/core/Engine.h"
#include "game/LevelBased/LevelSignals.h"
#include "game/LevelBased/PerFrameTicker.h"
#include "game/LevelBased/TimeCounter.h"
#include "game/LevelBased/TimeCounterController.h"

namespace game {

void PerFrameTicker::Tick() {
    std::erase_if(tickables, [](const auto& weak) { return weak.expired(); });
    // By index over the entries there are now: a tick that creates a counter appends to the list (which
    // may move it), and the new counter starts ticking next frame, without a copy of the list each frame.
    const size_t current = tickables.size();
    for (size_t i = 0; i < current; ++i)
        if (auto tickable = tickables[i].lock()) tickable->Tick();
}

size_t PerFrameTicker::Count() const {
    return static_cast<size_t>(
        std::count_if(tickables.begin(), tickables.end(), [](const auto& weak) { return !weak.expired(); }));
}

std::shared_ptr<TimeCounter> TimeCounter::Create(PerFrameTicker& ticker, FrameTime frameTime) {
    auto counter = std::make_shared<TimeCounter>();
    counter->frameTime = frameTime ? std::move(frameTime) : FrameTime([] {
        auto* engine = engine::Engine::Current();
        return engine ? engine->GetTime().UnscaledDeltaTime() : 0.0f;
    });
    ticker.Add(counter);
    return counter;
}

void TimeCounter::Tick() {
    if (!isPaused) time += frameTime();
}

void TimeCounterController::Initialize() {
    auto& bus = *signalBus;
    subscriptions.push_back(
        bus.SubscribeScoped<LevelStarted>([this](const LevelStarted&) { gamePlayTimeCounter->Init(); }));
    subscriptions.push_back(
        bus.SubscribeScoped<ProcessFail>([this](const ProcessFail&) { gamePlayTimeCounter->Pause(); }));
    subscriptions.push_back(
        bus.SubscribeScoped<LevelEnding>([this](const LevelEnding&) { gamePlayTimeCounter->Pause(); }));
    totalTimeCounter->Init();
}

}  // namespace game
