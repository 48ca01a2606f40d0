#pragma once
// The music theme as content describes it.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/resources/ContentFwd.h"

namespace corvela {

/// The theme: a clip (may be null) and its volume.
struct Music {
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
};

/// Reads {"clip": synthesized clip name or null, "volume"}.
void ReadContent(engine::ContentObject& content, Music& music);

}  // namespace corvela
