/*
 * Keeps the list of voices, moves them forward in time and passes mixer levels to the device.
 * Voices add themselves when constructed and remove themselves when destroyed; the list does not
 * own them. Mixer changes arrive through a listener and go out as one gain per group.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioVoice.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> device) : backend(std::move(device)) {
    if (!backend)
        throw std::invalid_argument("AudioSystem needs a backend; pass a NullAudioBackend for silence");
    mixer.SetChangeListener([this] { PushGroupGains(); });
    // The listener reports only later changes, so the starting levels are pushed once here.
    PushGroupGains();
}

AudioSystem::~AudioSystem() {
    mixer.SetChangeListener({});
    // Clears each voice's pointer to this system, so a voice destroyed later does not try to
    // unregister from it.
    for (AudioVoice* voice : voices) voice->Detach();
}

void AudioSystem::Update(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0.0f) || std::isinf(seconds)) return;
    for (AudioVoice* voice : voices) voice->Advance(seconds);
}

std::size_t AudioSystem::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices.begin(), voices.end(), [](const AudioVoice* v) { return v->IsPlaying(); }));
}

void AudioSystem::Register(AudioVoice* voice) {
    voices.push_back(voice);
}

void AudioSystem::Unregister(AudioVoice* voice) {
    // Removal overwrites the entry with the last one and shrinks the list, so the order of voices
    // is not kept.
    auto it = std::find(voices.begin(), voices.end(), voice);
    if (it == voices.end()) return;
    *it = voices.back();
    voices.pop_back();
}

void AudioSystem::PushGroupGains() {
    backend->SetGroupGain(AudioGroup::Sound, mixer.GroupGain(AudioGroup::Sound));
    backend->SetGroupGain(AudioGroup::Music, mixer.GroupGain(AudioGroup::Music));
}

}  // namespace engine
