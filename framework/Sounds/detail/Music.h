#pragma once
// The music theme as content describes it.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace corvela {

/// The theme: a clip (may be null) and its volume.
struct Music {
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
};

/// Reads {"clip": synthesized clip name or null, "volume"}.
void from_json(const nlohmann::json& json, Music& music);
void from_json(const nlohmann::ordered_json& json, Music& music);

}  // namespace corvela
