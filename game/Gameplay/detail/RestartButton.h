#pragma once
// The round restart button of the game window's top bar.
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"

namespace game {

/// Fires LevelRestarting once per click of its button, from its creation until it is destroyed. Once any
/// end of the level has begun (LevelEnding) the button stops taking clicks: a restart pressed during a
/// completion's wait, or a second press while the window closes, would start a second level loop beside
/// the one already running. Main thread only.
class RestartButton final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&RestartButton::signalBus); }

    /// Set in content: the button (null: the Button on this object).
    engine::Button* restartButton = nullptr;

    /// Fires LevelRestarting.
    void Restart();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Button* Target() const;

    std::shared_ptr<engine::SignalBus> signalBus;
    engine::Subscription click;
    engine::Subscription levelEnding;
};

}  // namespace game
