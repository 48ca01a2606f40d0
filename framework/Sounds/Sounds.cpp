#include "framework/Sounds/Sounds.h"

#include <stdexcept>
#include <string>

namespace corvela {
namespace {

const detail::StoredSwitch& Require(const std::optional<detail::StoredSwitch>& value, const char* name) {
    if (!value)
        throw std::logic_error(std::string("Sounds: the ") + name + " switch is used before ApplySettings");
    return *value;
}

detail::StoredSwitch& Require(std::optional<detail::StoredSwitch>& value, const char* name) {
    if (!value)
        throw std::logic_error(std::string("Sounds: the ") + name + " switch is used before ApplySettings");
    return *value;
}

}  // namespace

void Sounds::Initialize() {
    source = &view->AudioSource();
    mixer = &view->Mixer();
}

engine::AudioMixer& Sounds::GetMixer() {
    if (mixer == nullptr) {
        if (!view) throw std::logic_error("the sounds view does not exist yet");
        mixer = &view->Mixer();
    }
    return *mixer;
}

bool Sounds::SoundsEnabled() const {
    return Require(soundsEnabled, "sound").Value();
}
void Sounds::SetSoundsEnabled(bool enabled) {
    Require(soundsEnabled, "sound").SetValue(enabled);
}
bool Sounds::MusicEnabled() const {
    return Require(musicEnabled, "music").Value();
}
void Sounds::SetMusicEnabled(bool enabled) {
    Require(musicEnabled, "music").SetValue(enabled);
}

void Sounds::ApplySettings(bool music, bool sound) {
    // Each switch's listener sets its mixer level, once now and again on every change.
    musicEnabled.reset();
    soundsEnabled.reset();
    detail::RestoreSwitch(
        musicEnabled, *preferences, "music", [this](const bool&) { UpdateLevels(); }, music);
    detail::RestoreSwitch(
        soundsEnabled, *preferences, "sound", [this](const bool&) { UpdateLevels(); }, sound);
}

void Sounds::UpdateLevels() {
    auto& levels = GetMixer();
    // A switch not set up yet leaves its group at full level, as the mixer starts.
    const bool musicOn = (!musicEnabled || musicEnabled->Value()) && !muted;
    const bool soundOn = (!soundsEnabled || soundsEnabled->Value()) && !muted;
    levels.SetFloat("music", musicOn ? OnDecibels : OffDecibels);
    levels.SetFloat("sound", soundOn ? OnDecibels : OffDecibels);
}

void Sounds::PlayTheme(std::shared_ptr<const engine::AudioClip> clip, float volume) {
    if (source == nullptr) source = &view->AudioSource();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    if (source->Clip()) {
        source->Play();
    } else {
        source->Stop();
    }
}

void Sounds::PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch, float delay,
                       float duration) {
    if (!clip || !SoundsEnabled() || muted) return;
    view->Play(std::move(clip), volume, pitch, delay, duration);
}

void Sounds::Mute() {
    // Muting is not the player's choice: the stored switches stay as they are, so an advertisement that
    // never returns (the app is killed meanwhile) or a second Mute() cannot turn the player's sound off.
    muted = true;
    UpdateLevels();
}

void Sounds::Unmute() {
    muted = false;
    UpdateLevels();
}

}  // namespace corvela
