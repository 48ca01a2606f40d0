#pragma once
// Base of the UI components that play the tap sound (and the tap haptic) when their control is used.
#include <memory>
#include <optional>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "framework/Sounds/Audio.h"
#include "framework/Sounds/GameSounds.h"

namespace corvela {

/// Plays GameSounds::Tap with `overrideSound` when its control fires. Main thread only.
class TapSound : public engine::Component {
public:
    /// The sound to play instead of the settings' tap sound; none: the settings' one.
    std::optional<Audio> overrideSound;

protected:
    /// Plays the tap.
    void PlayTap();

    std::shared_ptr<GameSounds> gameSounds;
    /// The control's listener, dropped with the component.
    engine::Subscription subscription;
};

}  // namespace corvela
