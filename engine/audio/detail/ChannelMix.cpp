/*
 * Zeroes the output, lets each playing channel add its interpolated samples on top, and clamps the
 * finished sum once at the end. The read position and the playing flag are written back into each
 * channel, so the next call continues a clip exactly where this buffer stopped.
 */
#include "engine/audio/detail/ChannelMix.h"

#include <algorithm>

namespace engine::detail {

void MixInto(std::span<float> out, int outputChannels, std::span<MixChannel> channels) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (outputChannels <= 0) return;
    const std::size_t outFrames = out.size() / static_cast<std::size_t>(outputChannels);
    for (MixChannel& c : channels) {
        if (!c.playing) continue;
        // The negated comparison also turns away a NaN step. Zero frames must not get past here,
        // because the loop wrap below divides by the length.
        if (c.samples == nullptr || c.frames == 0 || !(c.step > 0.0)) {
            c.playing = false;
            continue;
        }
        const auto length = static_cast<double>(c.frames);
        for (std::size_t f = 0; f < outFrames; ++f) {
            if (c.position >= length) {
                if (!c.loop) {
                    c.playing = false;
                    break;
                }
                // Removes all completed rounds at once, so a step longer than the clip still lands
                // inside it: length 100 and position 250 give 250 - 100 * 2 = 50.
                c.position -= length * static_cast<double>(static_cast<std::size_t>(c.position / length));
            }
            const auto a = static_cast<std::size_t>(c.position);
            // The last frame blends into the first when looping and holds otherwise.
            const std::size_t b = a + 1 < c.frames ? a + 1 : (c.loop ? 0 : a);
            const auto t = static_cast<float>(c.position - static_cast<double>(a));
            for (int o = 0; o < outputChannels; ++o) {
                const std::size_t source = c.channels == 1 ? 0 : static_cast<std::size_t>(std::min(o, 1));
                const auto stride = static_cast<std::size_t>(c.channels);
                const float sa = c.samples[a * stride + source];
                const float sb = c.samples[b * stride + source];
                out[f * static_cast<std::size_t>(outputChannels) + static_cast<std::size_t>(o)] +=
                    (sa + (sb - sa) * t) * c.gain;
            }
            c.position += c.step;
        }
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace engine::detail
