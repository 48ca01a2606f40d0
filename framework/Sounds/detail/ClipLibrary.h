#pragma once
// Where content's clip names become clips: the engine's synthesizer, one cache for the process, so
// settings assets and scene components that name the same clip share one rendering. The cache holds
// immutable, deterministic data only, which is why one process-wide instance is harmless.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace corvela::detail {

/// The synthesized clip called `name`; the current engine's sound device (if any) is told to prepare it,
/// so only a real device ever renders it. Throws std::invalid_argument for an unknown name. Main thread
/// (the engine's audio is asked).
std::shared_ptr<const engine::AudioClip> ClipByName(std::string_view name);

}  // namespace corvela::detail
