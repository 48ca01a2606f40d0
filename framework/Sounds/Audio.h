#pragma once
// A sound effect as content describes it: a clip with its volume and a pitch range for variety.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/resources/ContentFwd.h"

namespace corvela {

/// One sound effect: clip (may be null: plays nothing), volume and pitch range.
struct Audio {
    std::shared_ptr<const engine::AudioClip> clip;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float volume = 1.0f;

    /// A uniformly random pitch in [minPitch, maxPitch] (the bounds in either order).
    float Pitch() const;
};

/// Reads {"clip": synthesized clip name or null, "minPitch", "maxPitch", "volume"}. Throws
/// std::invalid_argument for a clip name the synthesizer does not know.
void ReadContent(engine::ContentObject& content, Audio& audio);

}  // namespace corvela
