#pragma once
// The game's sounds, made by our own code instead of shipped files: "pop", "whoosh", "wake", "asleep",
// "win", "tap" and the looping "theme". Get hands out a deferred clip whose samples are rendered when a
// sound device first needs them (never, on silent output), and shares it from the cache.
// Rendering is deterministic (fixed noise seeds); one-shot clips fade in and out so they never click,
// and the theme's last sample runs straight into its first.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Renders the named clips and caches them by name. Thread-safe.
class Synth {
public:
    /// Sample rate of every synthesized clip.
    static constexpr int SampleRate = 44100;

    /// Every clip name it can render, in a fixed order.
    static const std::vector<std::string>& Names();
    /// True when `name` is one of Names().
    static bool Knows(std::string_view name);
    /// Renders `name` afresh, bypassing the cache. Throws std::invalid_argument for an unknown name.
    static AudioClip Generate(std::string_view name);

    /// The clip called `name`, made on the first call and shared afterwards; the cache keeps it alive. Its
    /// samples are rendered when first asked for. Throws std::invalid_argument for an unknown name.
    std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// True when `name` has been handed out by this cache (rendered or not).
    bool IsCached(std::string_view name) const;

private:
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
};

}  // namespace engine
