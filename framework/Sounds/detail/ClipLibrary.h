#pragma once
// Where content's clip names become clips: the engine's synthesizer, one cache for the process, so
// settings assets and scene components that name the same clip share one rendering. The cache holds
// immutable, deterministic data only, which is why one process-wide instance is harmless.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace corvela::detail {

/// The synthesized clip called `name`, rendered on first use. Throws std::invalid_argument for an
/// unknown name. Thread-safe.
std::shared_ptr<const engine::AudioClip> ClipByName(std::string_view name);

}  // namespace corvela::detail
