#pragma once
// A PCM sound held in memory: interleaved float samples in [-1, 1], mono or stereo. Clips are immutable
// once made and shared between voices and backends through std::shared_ptr<const AudioClip>.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// An immutable in-memory sound: name, sample rate, one or two channels of interleaved float samples.
class AudioClip {
public:
    /// Takes interleaved samples; throws std::invalid_argument when the rate is not positive, the channel
    /// count is not 1 or 2, or the sample count is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// Builds a clip from interleaved 16-bit samples (full scale 32767 maps to 1).
    static AudioClip FromInt16(std::string name, int sampleRate, int channels,
                               std::span<const std::int16_t> samples);

    /// The name it is known by (cache key of synthesized clips).
    const std::string& Name() const { return name; }
    /// Frames per second.
    int SampleRate() const { return sampleRate; }
    /// 1 (mono) or 2 (stereo, left first).
    int Channels() const { return channels; }
    /// Number of frames (samples per channel).
    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    /// Duration in seconds at pitch 1.
    float Length() const;
    /// Interleaved samples, Frames() × Channels() of them.
    std::span<const float> Samples() const { return samples; }
    /// Largest absolute sample value.
    float Peak() const;
    /// The samples as interleaved 16-bit integers, clamped to full scale.
    std::vector<std::int16_t> ToInt16() const;

private:
    std::string name;
    int sampleRate;
    int channels;
    std::vector<float> samples;
};

}  // namespace engine
