#pragma once
// Building blocks of the clip synthesizer: oscillators, envelopes, one-pole filters and end fades.
// Private to engine/audio. Everything is deterministic: the noise source is our own generator, so the
// same seed gives the same samples with any standard library.
#include <cstdint>
#include <vector>

namespace engine::detail {

constexpr double Pi = 3.14159265358979323846;

/// Fixed-seed white noise in [-1, 1) (xorshift32).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
    float Next();

private:
    std::uint32_t state;
};

enum class Wave { Sine, Triangle, Square, Noise };

/// A phase-accumulating oscillator; the frequency may change every sample (sweeps, vibrato).
class Oscillator {
public:
    explicit Oscillator(Wave wave, std::uint32_t seed = 1) : wave(wave), noise(seed) {}
    /// The next sample at `frequency` Hz, amplitude 1.
    float Next(double frequency, double sampleRate);

private:
    Wave wave;
    double phase = 0.0;  // in cycles, [0, 1)
    Noise noise;
};

/// Attack-decay-sustain-release envelope; times in seconds, sustain as a level in [0, 1].
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    /// Level at `t` seconds after the note starts, for a key held `gate` seconds; 0 once released fully.
    float At(float t, float gate) const;
    /// Seconds from note start until the envelope reaches 0.
    float Length(float gate) const { return gate + release; }
};

/// One-pole low-pass filter (6 dB per octave); the cutoff may change every sample.
class OnePoleLowPass {
public:
    float Process(float x, double cutoffHz, double sampleRate);

private:
    float y = 0.0f;
    double cutoff = -1.0;  // the coefficient below belongs to this cutoff and rate
    double rate = 0.0;
    float a = 0.0f;
};

/// One-pole high-pass filter: the input minus its low-passed part.
class OnePoleHighPass {
public:
    float Process(float x, double cutoffHz, double sampleRate) {
        return x - low.Process(x, cutoffHz, sampleRate);
    }

private:
    OnePoleLowPass low;
};

/// Raised-cosine fade over the first `fadeInFrames` and last `fadeOutFrames` frames; the very first and
/// last frames become exactly 0 so a clip never starts or stops with a step.
void FadeEnds(std::vector<float>& samples, int channels, int fadeInFrames, int fadeOutFrames);

/// Scales the samples so their absolute peak is `peak` (no change for silence).
void Normalize(std::vector<float>& samples, float peak);

/// Equal-power pan: pan −1 is left only, 0 centre, 1 right only. Returns {left gain, right gain}.
struct PanGains {
    float left;
    float right;
};
PanGains Pan(float pan);

}  // namespace engine::detail
