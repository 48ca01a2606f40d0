/*
 * Derives the level's state from the signals passing over the bus. Initialize ties each tracked
 * signal to one state, and SetState records the change and notifies listeners. No transition is
 * refused, so the state simply follows the latest tracked signal.
 */
#include "game/LevelBased/detail/LevelStateTracker.h"

#include "game/LevelBased/LevelSignals.h"

namespace game {

const char* ToString(LevelState state) {
    switch (state) {
        case LevelState::None:
            return "None";
        case LevelState::Preparing:
            return "Preparing";
        case LevelState::Prepared:
            return "Prepared";
        case LevelState::Started:
            return "Started";
        case LevelState::Completing:
            return "Completing";
        case LevelState::Failing:
            return "Failing";
        case LevelState::Completed:
            return "Completed";
        case LevelState::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace {

// The scoped subscription ends with the returned object, so the caller has to keep it.
template <class S>
engine::Subscription SetOn(engine::SignalBus& bus, std::function<void(LevelState)> set, LevelState state) {
    return bus.SubscribeScoped<S>([set = std::move(set), state](const S&) { set(state); });
}

}  // namespace

// LevelRestarting is not tracked: a restart shows up as Preparing once PrepareLevel is fired.
void LevelStateTracker::Initialize() {
    auto& bus = *signalBus;
    auto set = [this](LevelState state) { SetState(state); };
    subscriptions.push_back(SetOn<PrepareLevel>(bus, set, LevelState::Preparing));
    subscriptions.push_back(SetOn<LevelReadyToStart>(bus, set, LevelState::Prepared));
    subscriptions.push_back(SetOn<LevelStarted>(bus, set, LevelState::Started));
    subscriptions.push_back(SetOn<LevelCompleting>(bus, set, LevelState::Completing));
    subscriptions.push_back(SetOn<LevelFailing>(bus, set, LevelState::Failing));
    subscriptions.push_back(SetOn<LevelCompleted>(bus, set, LevelState::Completed));
    subscriptions.push_back(SetOn<LevelFailed>(bus, set, LevelState::Failed));
}

// Both fields are updated before the event, so handlers read the new state. A repeated signal
// raises nothing but still overwrites previousState: Completing twice leaves both fields at
// Completing.
void LevelStateTracker::SetState(LevelState state) {
    const LevelState old = currentState;
    previousState = old;
    currentState = state;
    if (state != old) levelStateChanged.Raise(old, state);
}

}  // namespace game
