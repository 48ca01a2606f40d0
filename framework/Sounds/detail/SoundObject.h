#pragma once
// The component of the one-shot sound template: it plays one clip on its own voice and removes its
// object when the clip ends or its time is up.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace corvela {

/// One playing sound effect. Its countdown runs on scaled frame time once the start delay has passed.
/// Main thread only.
class SoundObject final : public engine::Component {
public:
    /// Plays `clip` (not null) through `audio`, which must outlive the object, after `delay` seconds for
    /// at most `duration` seconds (negative or longer than the clip: the whole clip).
    void Play(engine::AudioSystem& audio, std::shared_ptr<const engine::AudioClip> clip, float volume,
              float delay, float pitch, float duration);

    /// Seconds left before the sound is cut off, its start delay included.
    float TimeLeft() const { return time; }
    /// The voice it plays on; null before Play.
    const engine::AudioVoice* Source() const { return source.get(); }

protected:
    void Update() override;

private:
    std::unique_ptr<engine::AudioVoice> source;
    float time = 0.0f;
};

}  // namespace corvela
