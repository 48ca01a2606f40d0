#pragma once
// The scene component of the "Sounds" template: it holds the theme's source and reaches the mixer, and
// places one-shot sounds as children made from its sound template.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/resources/Instantiator.h"

namespace corvela {

class SoundObject;

/// Theme source, mixer and one-shot sounds of the sound module. Main thread only.
class SoundsView final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&SoundsView::audio, &SoundsView::instantiator); }

    /// Resource path of the template each one-shot sound is made from (its root carries a SoundObject).
    std::string soundPrefab = "Sounds/SoundObject";

    /// The mixer with the "music" and "sound" parameters. Throws std::logic_error without audio.
    engine::AudioMixer& Mixer();
    /// The looping theme source on the "music" group, made on first use. Throws std::logic_error without
    /// audio.
    engine::AudioVoice& AudioSource();

    /// Makes a sound object from `soundPrefab` under this object and starts it; returns it. Throws
    /// std::logic_error when the template has no SoundObject at its root (nothing is left behind).
    SoundObject& Play(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch, float delay,
                      float duration);

private:
    engine::AudioSystem& Audio();

    std::shared_ptr<engine::AudioSystem> audio;
    std::shared_ptr<engine::Instantiator> instantiator;
    std::unique_ptr<engine::AudioVoice> audioSource;
};

}  // namespace corvela
