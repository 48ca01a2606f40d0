#pragma once
// A PCM sound held in memory: interleaved float samples in [-1, 1], mono or stereo. Clips are immutable
// once made and shared between voices and backends through std::shared_ptr<const AudioClip>. A clip can
// also be made from a recipe whose samples are rendered only when something first needs them: the name,
// rate and length are known at once, so a silent run plays, times and stops it without ever rendering.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    /// A clip of `frames` frames whose samples `render` makes on first use (it must return exactly
    /// frames × channels samples). Throws std::invalid_argument like the other constructor.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
              std::function<std::vector<float>()> render);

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
    std::size_t Frames() const { return frames; }
    /// Duration in seconds at pitch 1.
    float Length() const;
    /// Interleaved samples, Frames() × Channels() of them; renders a deferred clip first.
    std::span<const float> Samples() const;
    /// True once the samples exist (always for a clip made from samples).
    bool IsRendered() const { return !deferred || deferred->done.load(std::memory_order_acquire); }
    /// Renders a deferred clip now, or waits for the thread already rendering it. Thread-safe. Throws
    /// std::logic_error when the recipe returns the wrong number of samples (and tries again next time).
    void Render() const;
    /// Largest absolute sample value.
    float Peak() const;
    /// The samples as interleaved 16-bit integers, clamped to full scale.
    std::vector<std::int16_t> ToInt16() const;

private:
    struct Deferred {
        std::once_flag once;
        std::atomic<bool> done{false};
        std::function<std::vector<float>()> render;
        std::vector<float> samples;
    };

    std::string name;
    int sampleRate;
    int channels;
    std::size_t frames = 0;
    std::vector<float> samples;
    std::shared_ptr<Deferred> deferred;  // shared by copies, so a copy never renders twice
};

}  // namespace engine
