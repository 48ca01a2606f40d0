/*
 * Plays one clip on a voice of its own and destroys the game object afterwards. Play cleans the
 * timing values and starts the voice; Update then counts down until the voice stops or the time
 * runs out.
 */
#include "framework/Sounds/detail/SoundObject.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace corvela {

void SoundObject::Play(engine::AudioSystem& audio, std::shared_ptr<const engine::AudioClip> clip,
                       float volume, float delay, float pitch, float duration) {
    if (!clip) throw std::invalid_argument("SoundObject.Play needs a clip");
    const float length = clip->Length();
    // NaN fails both comparisons, hence its own test. A 2 s clip with duration -1 and delay 0.5
    // gets a countdown of 2.5 s.
    if (duration < 0.0f || duration > length || std::isnan(duration)) duration = length;
    if (!(delay > 0.0f) || !std::isfinite(delay)) delay = 0.0f;
    // The countdown covers the delay too, so a delayed sound is not cut off before it starts.
    time = delay + duration;
    source = std::make_unique<engine::AudioVoice>(audio);
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetDelay(delay);
    source->Play();
}

void SoundObject::Update() {
    // Without a voice this falls through to the destruction, so Play must come before the first
    // Update.
    if (source && source->IsPlaying() && time > 0.0f) {
        time -= GetGameObject().GetEngine().GetTime().DeltaTime();
        return;
    }
    if (source) source->Stop();
    if (!GetGameObject().IsDestroyRequested()) engine::Object::Destroy(GetGameObject());
}

}  // namespace corvela
