#pragma once
// The sound service: the switches stored under "local:music" and "local:sound" drive the mixer's
// "music" and "sound" levels (0 dB on, −80 dB off); the theme keeps playing while music is off.
#include <memory>
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/platform/Preferences.h"
#include "framework/Sounds/ISounds.h"
#include "framework/Sounds/SoundsView.h"
#include "framework/Sounds/detail/StoredSwitch.h"

namespace corvela {

/// ISounds over the SoundsView's theme source and mixer. Main thread only.
class Sounds final : public ISounds, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<ISounds, engine::di::IInitializable>;
    static auto Inject() { return engine::di::Members(&Sounds::view, &Sounds::preferences); }

    /// Takes the theme source and the mixer from the view.
    void Initialize() override;

    bool SoundsEnabled() const override;
    void SetSoundsEnabled(bool enabled) override;
    bool MusicEnabled() const override;
    void SetMusicEnabled(bool enabled) override;
    void PlayTheme(std::shared_ptr<const engine::AudioClip> clip, float volume) override;
    void PlaySound(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch, float delay,
                   float duration) override;
    void Mute() override;
    void Unmute() override;
    bool IsMuted() const override { return muted; }
    void ApplySettings(bool music, bool sound) override;

    /// Level of a switched-on group, and of a switched-off or muted one, in decibels.
    static constexpr float OnDecibels = 0.0f;
    static constexpr float OffDecibels = engine::AudioMixer::SilentDecibels;

    /// The view's mixer (the debug panel shows its levels). Throws std::logic_error before the view exists.
    engine::AudioMixer& GetMixer();

private:
    void UpdateLevels();

    std::shared_ptr<SoundsView> view;
    std::shared_ptr<engine::Preferences> preferences;
    engine::AudioVoice* source = nullptr;
    engine::AudioMixer* mixer = nullptr;
    std::optional<detail::StoredSwitch> musicEnabled;
    std::optional<detail::StoredSwitch> soundsEnabled;
    bool muted = false;
};

}  // namespace corvela
