/*
 * Builds sound clips from finished samples or from a recipe, and converts them to and from 16-bit
 * integers. Both constructors reject a bad format before a clip exists. A clip made from a recipe
 * keeps its samples and rendering state in a Deferred block shared by its copies. Samples() fills
 * that block through Render() on first need, so Peak() and ToInt16() trigger rendering, while
 * Length() uses only the frame count and rate.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

namespace {

void CheckFormat(const std::string& name, int sampleRate, int channels) {
    if (sampleRate <= 0)
        throw std::invalid_argument(
            fmt::format("Audio clip '{}': sample rate must be positive, got {}", name, sampleRate));
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(
            fmt::format("Audio clip '{}': channel count must be 1 or 2, got {}", name, channels));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name(std::move(name)), sampleRate(sampleRate), channels(channels), samples(std::move(samples)) {
    // Uses this->name because the parameter has already been moved from. It must run before the
    // modulo below, which would divide by zero if channels were 0.
    CheckFormat(this->name, sampleRate, channels);
    // Five samples in two channels leave a remainder of 1 and throw; an empty vector passes and
    // gives a clip of 0 frames.
    if (this->samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument(
            fmt::format("Audio clip '{}': {} samples are not a whole number of {}-channel frames", this->name,
                        this->samples.size(), channels));
    frames = this->samples.size() / static_cast<std::size_t>(channels);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
                     std::function<std::vector<float>()> render)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      frames(frames),
      deferred(std::make_shared<Deferred>()) {
    CheckFormat(this->name, sampleRate, channels);
    if (!render) throw std::invalid_argument(fmt::format("Audio clip '{}': no recipe to render", this->name));
    deferred->render = std::move(render);
}

void AudioClip::Render() const {
    if (IsRendered()) return;
    // Concurrent callers wait here for the one that is rendering. If the recipe or the size check
    // throws, the flag stays unset and the next call runs the recipe again.
    std::call_once(deferred->once, [this] {
        std::vector<float> made = deferred->render();
        if (made.size() != frames * static_cast<std::size_t>(channels))
            throw std::logic_error(fmt::format("Audio clip '{}': its recipe made {} samples instead of {}",
                                               name, made.size(),
                                               frames * static_cast<std::size_t>(channels)));
        deferred->samples = std::move(made);
        // Frees whatever the recipe captured. This comes after the size check because a failed run
        // still needs the recipe for its retry.
        deferred->render = nullptr;
        // Stored last, with release order: a thread whose acquire load in IsRendered() sees true
        // skips call_once, so the samples must be complete by then.
        deferred->done.store(true, std::memory_order_release);
    });
}

std::span<const float> AudioClip::Samples() const {
    if (!deferred) return samples;
    Render();
    return deferred->samples;
}

AudioClip AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                               std::span<const std::int16_t> samples) {
    std::vector<float> converted(samples.size());
    // The negative range reaches one step further: -32768 / 32767 is about -1.00003, which max
    // lifts to -1.
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return std::max(-1.0f, static_cast<float>(s) / 32767.0f); });
    return AudioClip(std::move(name), sampleRate, channels, std::move(converted));
}

float AudioClip::Length() const {
    return static_cast<float>(Frames()) / static_cast<float>(sampleRate);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    // A NaN sample is passed over, since max keeps its first argument when the comparison is
    // false. No samples gives 0.
    for (float s : Samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    const std::span<const float> all = Samples();
    std::vector<std::int16_t> out(all.size());
    std::transform(all.begin(), all.end(), out.begin(), [](float s) {
        // NaN would make lround undefined; a broken sample becomes silence rather than noise.
        if (!(s == s)) return std::int16_t{0};
        // Clamping comes before scaling so the result fits 16 bits: 1.5 becomes 32767, and -1
        // becomes -32767 rather than -32768.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

}  // namespace engine
