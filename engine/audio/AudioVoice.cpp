/*
 * Plays one main clip and any number of overlapping one-shots, and tracks their progress by the
 * frame clock. Each playback goes from waiting to started to finished: Begin asks the backend for
 * an id, AdvancePlayback moves the position, and End stops it early. Settings are copied into a
 * Playback when it is created. Once the system has detached the voice, nothing reaches a backend
 * any more.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

float Clamp01(float value) {
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}  // NaN fails >= too

}  // namespace

AudioVoice::AudioVoice(AudioSystem& owner) : system(&owner) {
    system->Register(this);
}

AudioVoice::~AudioVoice() {
    if (system == nullptr) return;
    // Stop needs the system pointer to reach the backend, so it runs while the voice is still
    // registered.
    Stop();
    system->Unregister(this);
}

void AudioVoice::SetVolume(float value) {
    volume = Clamp01(value);
    if (system == nullptr) return;
    auto push = [this](const Playback& p) {
        // Id 0 means the backend has nothing to adjust. A delayed playback loses nothing, as Begin
        // reads the volume when it starts.
        if (p.id != 0) system->Backend().SetVolume(p.id, volume * p.volumeScale);
    };
    if (mainActive) push(main);
    for (const Playback& p : oneShots) push(p);
}

void AudioVoice::SetPitch(float value) {
    pitch = std::isnan(value) ? 1.0f : std::clamp(value, MinPitch, MaxPitch);
}

void AudioVoice::SetDelay(float seconds) {
    delay = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
}

void AudioVoice::Play() {
    if (!clip) {
        Log::Warning("<color=yellow>AudioVoice.Play() was called without a clip</color>");
        return;
    }
    if (mainActive) End(main);
    // Pitch, loop and delay are fixed here for this playback; later setter calls affect only the
    // next one.
    main = Playback{clip, 1.0f, pitch, loop, delay, 0.0f, 0, false};
    // A clip without frames never becomes active, which also keeps a zero length out of the fmod
    // in AdvancePlayback.
    mainActive = clip->Frames() > 0;
    if (mainActive && main.wait <= 0.0f) Begin(main);
}

void AudioVoice::Stop() {
    if (mainActive) End(main);
    mainActive = false;
    for (Playback& p : oneShots) End(p);
    oneShots.clear();
}

bool AudioVoice::IsPlaying() const {
    return mainActive || !oneShots.empty();
}

void AudioVoice::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || oneShot->Frames() == 0) return;
    Playback p{std::move(oneShot), Clamp01(volumeScale), pitch, false, 0.0f, 0.0f, 0, false};
    // Begin comes first so that the stored copy already carries the backend id that Stop and
    // SetVolume need.
    Begin(p);
    oneShots.push_back(std::move(p));
}

float AudioVoice::Time() const {
    return mainActive ? main.position : 0.0f;
}

float AudioVoice::EffectiveGain() const {
    return system == nullptr ? 0.0f : volume * system->Mixer().GroupGain(group);
}

void AudioVoice::Begin(Playback& p) {
    if (system == nullptr) return;
    p.id = system->Backend().Start({p.clip, group, volume * p.volumeScale, p.pitch, p.loop});
}

void AudioVoice::End(Playback& p) {
    if (system != nullptr && p.id != 0) system->Backend().Stop(p.id);
    p.id = 0;
    p.finished = true;
}

void AudioVoice::AdvancePlayback(Playback& p, float seconds) {
    if (p.wait > 0.0f) {
        if (seconds < p.wait) {
            p.wait -= seconds;
            return;
        }
        // Time beyond the wait counts towards the clip. With 0.1 s left to wait, a 0.25 s step and
        // pitch 2, the clip begins and its position becomes 0.15 × 2 = 0.3 s.
        seconds -= p.wait;
        p.wait = 0.0f;
        Begin(p);
    }
    const float length = p.clip->Length();
    p.position += seconds * p.pitch;
    if (p.loop) {
        // The remainder copes with a step spanning several rounds: position 1.3 in a 0.5 s clip
        // wraps to 0.3.
        p.position = std::fmod(p.position, length);
    } else if (p.position >= length) {
        // The device lets the clip run out by itself; stopping it here could cut its tail when the
        // frame clock runs ahead of the sound card.
        p.id = 0;
        p.finished = true;
    }
}

void AudioVoice::Advance(float seconds) {
    if (mainActive) {
        AdvancePlayback(main, seconds);
        mainActive = !main.finished;
    }
    for (Playback& p : oneShots) AdvancePlayback(p, seconds);
    // Finished one-shots are removed after the loop, so the vector does not change while it is
    // being walked.
    std::erase_if(oneShots, [](const Playback& p) { return p.finished; });
}

void AudioVoice::Detach() {
    // Playbacks are dropped without a Stop call because the system calling this is being
    // destroyed, and its backend with it.
    system = nullptr;
    mainActive = false;
    oneShots.clear();
}

}  // namespace engine
