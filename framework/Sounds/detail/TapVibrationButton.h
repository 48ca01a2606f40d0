#pragma once
// Base of the buttons that play a haptic when clicked (settings screens, haptic previews).
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "framework/Sounds/GameSounds.h"

namespace corvela {

/// Calls Vibrate() on every click of the button on the same object. Main thread only.
class TapVibrationButton : public engine::Component {
public:
    /// The button, found when the component wakes.
    engine::Button* TargetButton() const { return targetButton; }

protected:
    /// Finds the button and listens to it; throws std::logic_error when the object has none.
    void Awake() override;
    /// Plays this button's haptic.
    virtual void Vibrate() = 0;

    std::shared_ptr<GameSounds> gameSounds;

private:
    engine::Button* targetButton = nullptr;
    engine::Subscription subscription;
};

}  // namespace corvela
