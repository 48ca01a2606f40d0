#pragma once
// The sound device's mixing: every playing channel's clip, stepped at its own rate and pitch with linear
// interpolation, scaled by its gain and summed into interleaved float frames, clamped to full scale.
// Pure, so it runs on the device's thread and in tests alike.
#include <cstddef>
#include <span>

namespace engine::detail {

/// One mixer channel as the device thread sees it. The samples belong to a clip the owner keeps alive
/// while `playing` is set.
struct MixChannel {
    const float* samples = nullptr;
    std::size_t frames = 0;
    /// 1 (mono: the same on every output channel) or 2 (left first; further outputs get the right).
    int channels = 1;
    /// Clip frames advanced per output frame: clip rate / device rate × pitch.
    double step = 1.0;
    /// Where the next output frame reads, in clip frames.
    double position = 0.0;
    float gain = 1.0f;
    bool loop = false;
    /// Cleared by MixInto when a clip that does not loop has played out.
    bool playing = false;
};

/// Writes `out` (interleaved, `outputChannels` per frame) as the sum of the playing channels.
void MixInto(std::span<float> out, int outputChannels, std::span<MixChannel> channels);

}  // namespace engine::detail
