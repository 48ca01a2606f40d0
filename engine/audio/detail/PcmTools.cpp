/*
 * Converts clips in two ways: Resample walks the source in steps of the pitch and returns a new
 * clip with the same sample rate, and EncodeWav puts a 44-byte header in front of the samples as
 * 16-bit integers. The Put helpers append the low byte first on any machine, which is the order
 * RIFF requires.
 */
#include "engine/audio/detail/PcmTools.h"

#include <cmath>

namespace engine::detail {

AudioClip Resample(const AudioClip& clip, float pitch) {
    const int channels = clip.Channels();
    const std::size_t in = clip.Frames();
    // An empty clip, or a pitch that is zero, negative or NaN, comes back unchanged. The code
    // below needs both conditions, for the division and for in - 1.
    if (in == 0 || !(pitch > 0.0f)) return clip;
    const auto samples = clip.Samples();
    // Rounding up keeps the tail: 5 frames at pitch 2 give 3 output frames, read from source
    // frames 0, 2 and 4.
    const auto out = static_cast<std::size_t>(std::ceil(static_cast<double>(in) / pitch));
    std::vector<float> result(out * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out; ++i) {
        const double source = static_cast<double>(i) * pitch;
        const auto a = static_cast<std::size_t>(source);
        // The last source frame is its own neighbour, so a slowed clip holds its final value
        // instead of reading past the end.
        const std::size_t b = a + 1 < in ? a + 1 : in - 1;
        const auto frac = static_cast<float>(source - static_cast<double>(a));
        for (int c = 0; c < channels; ++c) {
            const float sa = a < in ? samples[a * channels + c] : 0.0f;
            const float sb = samples[b * channels + c];
            result[i * channels + c] = sa + (sb - sa) * frac;
        }
    }
    return AudioClip(clip.Name(), clip.SampleRate(), channels, std::move(result));
}

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The array type admits a four-character literal, whose terminating zero is the fifth element and
// is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    const std::vector<std::int16_t> pcm = clip.ToInt16();
    const auto channels = static_cast<std::uint32_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size excludes the tag and the size field itself, hence 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);  // bytes per second
    Put16(out, channels * 2);         // bytes per frame
    Put16(out, 16);                   // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine::detail
