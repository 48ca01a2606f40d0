/*
 * Generates single samples and gains, and reworks finished buffers in place. The noise source,
 * oscillator and filter carry state between calls, so each signal needs its own object, called
 * once per sample in order. The envelope and pan depend only on their settings and arguments, so
 * they can be evaluated at any point.
 */
#include "engine/audio/detail/SynthParts.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Shifts and xors can never leave a state of zero, which is why the constructor replaces a zero
// seed.
float Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Top 24 bits give an exactly representable float in [0, 1).
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Oscillator::Next(double frequency, double sampleRate) {
    float out = 0.0f;
    switch (wave) {
        case Wave::Sine:
            out = std::sin(static_cast<float>(
                2.0 * Pi * phase));  // single precision is plenty for 16-bit output, and twice as fast
            break;
        case Wave::Triangle:
            // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back; phases 0.25 and 0.75
            // both give 0.
            out = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
            break;
        case Wave::Square:
            out = phase < 0.5 ? 1.0f : -1.0f;
            break;
        case Wave::Noise:
            out = noise.Next();
            break;
    }
    phase += frequency / sampleRate;
    // Subtracting the floor wraps in both directions and over several cycles: 2.25 becomes 0.25
    // and -0.25 becomes 0.75.
    if (phase >= 1.0 || phase < 0.0) phase -= std::floor(phase);
    return out;
}

float Adsr::At(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    auto held = [this](float u) {
        if (u < attack) return attack > 0.0f ? u / attack : 1.0f;
        u -= attack;
        // With sustain 0.7, halfway through the decay gives 1 - 0.3 * 0.5 = 0.85.
        if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    // Release from wherever the key was let go, so a short note does not jump up to the sustain level.
    const float from = held(gate);
    const float r = t - gate;
    // Since r is at least 0 here, this also catches a release of 0 before the division below.
    if (r >= release) return 0.0f;
    return from * (1.0f - r / release);
}

float OnePoleLowPass::Process(float x, double cutoffHz, double sampleRate) {
    // Most callers keep the cutoff fixed; exp() per sample would dominate the render time.
    if (cutoffHz != cutoff || sampleRate != rate) {
        cutoff = cutoffHz;
        rate = sampleRate;
        // The share of the gap to the input closed per sample: a cutoff of 0 or less gives 0 and
        // freezes the output, and higher cutoffs approach 1.
        a = static_cast<float>(1.0 - std::exp(-2.0 * Pi * std::max(cutoffHz, 0.0) / sampleRate));
    }
    y += a * (x - y);
    return y;
}

void FadeEnds(std::vector<float>& samples, int channels, int fadeInFrames, int fadeOutFrames) {
    const auto frames = static_cast<long>(samples.size()) / channels;
    if (frames == 0) return;
    auto apply = [&](long frame, double gain) {
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(frame * channels + c)] *= static_cast<float>(gain);
    };
    // At least one frame is faded even when 0 is requested, because frame 0 has gain 0. Four
    // frames get gains of about 0, 0.15, 0.5 and 0.85. In a short clip both fades may overlap, and
    // their gains then multiply.
    const long in = std::min<long>(std::max(fadeInFrames, 1), frames);
    for (long i = 0; i < in; ++i)
        apply(i, 0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / static_cast<double>(in)));
    const long out = std::min<long>(std::max(fadeOutFrames, 1), frames);
    for (long i = 0; i < out; ++i)
        apply(frames - 1 - i, 0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / static_cast<double>(out)));
}

void Normalize(std::vector<float>& samples, float peak) {
    float current = 0.0f;
    for (float s : samples) current = std::max(current, std::fabs(s));
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& s : samples) s *= scale;
}

PanGains Pan(float pan) {
    // Maps the pan onto a quarter turn, where the squares of cosine and sine add up to 1; the
    // centre gives about 0.707 on both sides.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * Pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace engine::detail
