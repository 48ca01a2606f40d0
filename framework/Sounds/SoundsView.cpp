/*
 * Gives the sound service its outputs: the mixer, one looping theme voice, and a new object for
 * each sound effect. The effects are instantiated from `soundPrefab` under the view's transform
 * and handed to their SoundObject.
 */
#include "framework/Sounds/detail/SoundsView.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "framework/Sounds/detail/SoundObject.h"

namespace corvela {

engine::AudioSystem& SoundsView::Audio() {
    if (!audio) throw std::logic_error("SoundsView: no audio system was injected");
    return *audio;
}

engine::AudioMixer& SoundsView::Mixer() {
    return Audio().Mixer();
}

engine::AudioVoice& SoundsView::AudioSource() {
    // Built on first use and then kept, so later callers get the same voice.
    if (!audioSource) {
        audioSource = std::make_unique<engine::AudioVoice>(Audio());
        audioSource->SetGroup(engine::AudioGroup::Music);
        audioSource->SetLoop(true);
    }
    return *audioSource;
}

SoundObject& SoundsView::Play(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch,
                              float delay, float duration) {
    if (!instantiator) throw std::logic_error("SoundsView: no instantiator was injected");
    // Fetched before instantiating, so a missing audio system throws before an object exists.
    auto& output = Audio();
    auto object = instantiator->Instantiate(soundPrefab, &GetTransform());
    auto* sound = object->GetComponent<SoundObject>();
    if (sound == nullptr) {
        engine::Object::DestroyImmediate(*object);
        throw std::logic_error("SoundsView: the template \"" + soundPrefab +
                               "\" has no SoundObject at its root");
    }
    // SoundObject takes delay before pitch, the reverse of this method; both are floats, so the
    // compiler would not notice a swap.
    sound->Play(output, std::move(clip), volume, delay, pitch, duration);
    return *sound;
}

}  // namespace corvela
