/*
 * Lets a scene object play sounds through the AudioService of its engine. The component holds the
 * settings and creates its AudioVoice only when something is first played. Start copies the
 * settings into that voice just before playing, so most changes wait for the next start, while
 * volume reaches a live voice at once. A voice counts as live only while the service that made it
 * exists; after that a new one is made on the current service.
 */
#include "engine/audio/detail/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(std::string_view name) {
    // An empty name is allowed and clears the clip. The check comes before any change, so a throw
    // leaves the previous clip in place.
    if (!name.empty() && !Synth::Knows(name)) {
        throw std::invalid_argument("AudioSource: no clip is called \"" + std::string(name) + "\"");
    }
    clipName = std::string(name);
    clip.reset();  // rendered on first use, by the service of the moment
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    // The name must be read before the pointer is moved away on the next line.
    clipName = value ? value->Name() : std::string();
    clip = std::move(value);
}

std::shared_ptr<const AudioClip> AudioSource::Clip() {
    // Resolves the name on first use and keeps the result. Without a service the clip stays null,
    // and a later call tries again.
    if (!clip && !clipName.empty()) {
        if (AudioService* service = AudioService::Of(GetGameObject().GetEngine())) {
            clip = service->Clip(clipName);
        }
    }
    return clip;
}

void AudioSource::SetVolume(float value) {
    volume = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;  // NaN fails >= too
    if (HasLiveVoice()) voice->SetVolume(volume);
}

void AudioSource::SetPitch(float value) {
    pitch = std::isnan(value) ? 1.0f : std::clamp(value, AudioVoice::MinPitch, AudioVoice::MaxPitch);
}

void AudioSource::SetDelay(float seconds) {
    delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
}

bool AudioSource::HasLiveVoice() const {
    // The voice outlives its service as an object, so the pointer alone proves nothing; the
    // expired lifetime token shows that it has been detached.
    return voice != nullptr && !voiceService.expired();
}

AudioVoice* AudioSource::Voice() {
    if (HasLiveVoice()) return voice.get();
    voice.reset();  // made on a service that is gone: detached, it would never sound again
    AudioService* service = AudioService::Of(GetGameObject().GetEngine());
    if (service == nullptr) {
        if (!warnedNoService) {
            // Set once and not cleared here, so a source played every frame logs this a single
            // time.
            warnedNoService = true;
            Log::WarningF(
                "<color=yellow>AudioSource on \"{}\" cannot play: its engine has no AudioService</color>",
                GetGameObject().Name());
        }
        return nullptr;
    }
    voice = std::make_unique<AudioVoice>(service->System());
    // Must be stored together with the voice: HasLiveVoice() judges the voice by this token.
    voiceService = service->Lifetime();
    return voice.get();
}

void AudioSource::Start(float startDelay) {
    if (!IsActiveAndEnabled()) {
        Log::WarningF(
            "<color=yellow>AudioSource on \"{}\" cannot play while it is disabled or inactive</color>",
            GetGameObject().Name());
        return;
    }
    AudioVoice* v = Voice();
    if (v == nullptr) return;
    v->SetClip(Clip());
    v->SetGroup(group);
    v->SetVolume(volume);
    v->SetPitch(pitch);
    v->SetLoop(loop);
    // Takes the argument rather than the delay field, so PlayDelayed can use its own wait without
    // changing the stored one.
    v->SetDelay(startDelay);
    v->Play();
}

void AudioSource::Play() {
    Start(delay);
}

void AudioSource::PlayDelayed(float seconds) {
    // Negative, NaN and infinite waits become 0: PlayDelayed(-2) starts at once.
    Start(seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f);
}

void AudioSource::Stop() {
    if (HasLiveVoice()) voice->Stop();
}

bool AudioSource::IsPlaying() const {
    return HasLiveVoice() && voice->IsPlaying();
}

void AudioSource::PlayOneShot(std::string_view name, float volumeScale) {
    // Comes before the service lookup, so a misspelled name throws even in a run without audio.
    if (!Synth::Knows(name)) {
        throw std::invalid_argument("AudioSource: no clip is called \"" + std::string(name) + "\"");
    }
    AudioService* service = AudioService::Of(GetGameObject().GetEngine());
    if (service == nullptr) {
        Voice();  // reports the missing service once
        return;
    }
    PlayOneShot(service->Clip(name), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!IsActiveAndEnabled()) {
        Log::WarningF(
            "<color=yellow>AudioSource on \"{}\" cannot play while it is disabled or inactive</color>",
            GetGameObject().Name());
        return;
    }
    AudioVoice* v = Voice();
    if (v == nullptr) return;
    // Only group, volume and pitch are passed on. Clip, loop and delay concern the main playback,
    // which a one-shot leaves running.
    v->SetGroup(group);
    v->SetVolume(volume);
    v->SetPitch(pitch);
    v->PlayOneShot(std::move(oneShot), volumeScale);
}

float AudioSource::Time() const {
    return HasLiveVoice() ? voice->Time() : 0.0f;
}

float AudioSource::EffectiveGain() const {
    if (AudioService* service = AudioService::Of(GetGameObject().GetEngine())) {
        // Computed from the component's own volume, so it needs no voice and is not 0 merely
        // because nothing plays. Volume 0.5 with a group gain of 0.1 gives 0.05.
        return volume * service->Mixer().GroupGain(group);
    }
    return 0.0f;
}

void AudioSource::OnEnable() {
    // Plays on every OnEnable call, not just the first, so a source that is disabled and enabled
    // again starts over.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Silences one-shots as well as the main clip, and cancels a start still waiting for its
    // delay.
    Stop();
}

}  // namespace engine
