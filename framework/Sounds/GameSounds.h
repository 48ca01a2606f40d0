#pragma once
// The game's way into the sound module: taps, effects, the theme and haptics by description. The game
// derives its own facade from it and binds that with BindGameSounds (BindGameSounds.h).
#include <memory>
#include <optional>

#include "detail/AdvancedVibration.h"
#include "detail/ContinuousVibration.h"
#include "detail/Music.h"
#include "detail/SoundSettings.h"
#include "detail/Vibration.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "framework/Sounds/Audio.h"
#include "framework/Sounds/ISounds.h"
#include "framework/Sounds/IVibrations.h"

namespace corvela {

/// Base of the game's sound facade. Main thread only.
class GameSounds : public engine::di::IInitializable {
public:
    static auto Inject() {
        return engine::di::Members(&GameSounds::sounds, &GameSounds::vibrations, &GameSounds::settings);
    }
    ~GameSounds() override = default;

    /// Sets up the three switches with the current platform's defaults.
    void Initialize() override;

    /// Plays `overrideSound`, or the settings' tap sound without one, then the settings' tap haptic.
    void Tap(const std::optional<Audio>& overrideSound = std::nullopt);
    /// Plays the effect once at its volume and a random pitch from its range.
    void Play(const Audio& audio);
    /// Plays `clip` once at volume 1 and pitch 1.
    void Play(std::shared_ptr<const engine::AudioClip> clip);
    /// Starts the theme.
    void Play(const Music& music);
    /// Haptics of each kind, forwarded to the vibration service.
    void Haptic(HapticType type);
    void Haptic(const Vibration& vibration);
    void Haptic(const ContinuousVibration& vibration);
    void Haptic(const AdvancedVibration& vibration);

    const std::shared_ptr<ISounds>& Sounds() const { return sounds; }
    const std::shared_ptr<IVibrations>& Vibrations() const { return vibrations; }
    const std::shared_ptr<corvela::SoundSettings>& SoundSettings() const { return settings; }

protected:
    GameSounds() = default;

private:
    std::shared_ptr<ISounds> sounds;
    std::shared_ptr<IVibrations> vibrations;
    std::shared_ptr<corvela::SoundSettings> settings;
};

}  // namespace corvela
