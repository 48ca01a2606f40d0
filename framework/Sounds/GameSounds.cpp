/*
 * Turns sound and haptic descriptions into calls on the sound and vibration services, which hold
 * the switches. Initialize has to come first, because reading a switch throws until ApplySettings
 * has given it a default. Effects and taps end in PlaySound, themes in PlayTheme.
 */
#include "framework/Sounds/GameSounds.h"

namespace corvela {

void GameSounds::Initialize() {
    const auto& defaults = settings->CurrentPlatformDefaultSettings();
    sounds->ApplySettings(defaults.musicEnabled, defaults.soundEnabled);
    vibrations->ApplySettings(defaults.vibrationEnabled);
}

void GameSounds::Tap(const std::optional<Audio>& overrideSound) {
    Play(overrideSound ? *overrideSound : settings->tap);
    Haptic(settings->tapVibro);
}

void GameSounds::Play(const Audio& audio) {
    // Pitch() is drawn per call, so repeats vary: a range of 0.9 to 1.1 may give 0.95, then 1.08.
    sounds->PlaySound(audio.clip, audio.volume, audio.Pitch(), 0.0f, -1.0f);
}

void GameSounds::Play(std::shared_ptr<const engine::AudioClip> clip) {
    sounds->PlaySound(std::move(clip), 1.0f, 1.0f, 0.0f, -1.0f);
}

void GameSounds::Play(const Music& music) {
    sounds->PlayTheme(music.clip, music.volume);
}

void GameSounds::Haptic(HapticType type) {
    vibrations->Impact(type);
}

void GameSounds::Haptic(const Vibration& vibration) {
    vibrations->Impact(vibration.intensity, vibration.sharpness);
}

void GameSounds::Haptic(const ContinuousVibration& vibration) {
    vibrations->Impact(vibration.intensity, vibration.sharpness, vibration.duration);
}

void GameSounds::Haptic(const AdvancedVibration& vibration) {
    vibrations->Impact(vibration);
}

}  // namespace corvela
