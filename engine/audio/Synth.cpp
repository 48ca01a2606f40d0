#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/audio/detail/SynthParts.h"

namespace engine {
namespace {

using detail::Adsr;
using detail::Oscillator;
using detail::Pi;
using detail::Wave;

constexpr double Rate = Synth::SampleRate;

std::size_t FramesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * Rate));
}

double Smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Short fades at both ends of every one-shot: long enough to hide the step, short enough to keep the attack.
void FinishOneShot(std::vector<float>& samples, float peak) {
    detail::FadeEnds(samples, 1, static_cast<int>(FramesFor(0.002)), static_cast<int>(FramesFor(0.006)));
    detail::Normalize(samples, peak);
}

// Cartoon hit: a fast downward "pop" click over a wobbling, falling "boing".
std::vector<float> RenderPop() {
    const std::size_t n = FramesFor(0.34);
    std::vector<float> out(n);
    Oscillator click(Wave::Sine);
    Oscillator boing(Wave::Triangle);
    Oscillator body(Wave::Sine);
    detail::OnePoleLowPass soften;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double clickFreq = 250.0 + 950.0 * std::exp(-t / 0.018);
        const double clickAmp = std::exp(-t / 0.035);
        const double wobble = 1.0 + 0.06 * std::exp(-t / 0.15) * std::sin(2.0 * Pi * 17.0 * t);
        const double boingFreq = (190.0 + 160.0 * std::exp(-t / 0.07)) * wobble;
        const double boingAmp = std::min(1.0, t / 0.004) * std::exp(-t / 0.11);
        const float tri = soften.Process(boing.Next(boingFreq, Rate), 2500.0, Rate);
        const double s = 0.55 * clickAmp * click.Next(clickFreq, Rate) +
                         boingAmp * (0.6 * tri + 0.4 * body.Next(boingFreq, Rate));
        out[i] = static_cast<float>(s);
    }
    FinishOneShot(out, 0.9f);
    return out;
}

// Throw: white noise through a low-pass whose cutoff rises and falls with the swell, rumble removed.
std::vector<float> RenderWhoosh() {
    const double length = 0.5;
    const std::size_t n = FramesFor(length);
    std::vector<float> out(n);
    Oscillator noise(Wave::Noise, 0x5eed1234u);
    detail::OnePoleLowPass low1;
    detail::OnePoleLowPass low2;
    detail::OnePoleHighPass high;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        // The swell peaks a little before the middle, like an object passing close by.
        const double shape = std::pow(std::sin(Pi * std::pow(x, 0.8)), 2.0);
        const double cutoff = 250.0 + 2600.0 * shape;
        float s = noise.Next(0.0, Rate);
        s = low2.Process(low1.Process(s, cutoff, Rate), cutoff, Rate);
        s = high.Process(s, 120.0, Rate);
        out[i] = static_cast<float>(s * shape);
    }
    FinishOneShot(out, 0.7f);
    return out;
}

// A sliding tone with vibrato and a soft second partial; shared by the yawn and the falling-asleep sigh.
std::vector<float> RenderGlide(double length, const std::function<double(double)>& frequencyAt,
                               const Adsr& env, double vibratoDepth, float peak) {
    const std::size_t n = FramesFor(length);
    std::vector<float> out(n);
    Oscillator fundamental(Wave::Sine);
    Oscillator partial(Wave::Triangle);
    Oscillator vibrato(Wave::Sine);
    detail::OnePoleLowPass soften;
    const float gate = static_cast<float>(length) - env.release;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double x = t / length;
        const double freq = frequencyAt(x) * (1.0 + vibratoDepth * x * vibrato.Next(5.5, Rate));
        const float p = soften.Process(partial.Next(2.0 * freq, Rate), 1800.0, Rate);
        const double s = env.At(static_cast<float>(t), gate) * (0.8 * fundamental.Next(freq, Rate) + 0.2 * p);
        out[i] = static_cast<float>(s);
    }
    FinishOneShot(out, peak);
    return out;
}

// Waking up: a yawn that rises from low to high with a little wobble at the top.
std::vector<float> RenderWake() {
    return RenderGlide(
        0.7, [](double x) { return 250.0 + 380.0 * Smoothstep(x * 1.15); }, Adsr{0.05f, 0.15f, 0.8f, 0.22f},
        0.025, 0.8f);
}

// Falling asleep: a soft tone sinking down.
std::vector<float> RenderAsleep() {
    return RenderGlide(
        0.8, [](double x) { return 200.0 + 330.0 * std::exp(-2.2 * x); }, Adsr{0.03f, 0.2f, 0.7f, 0.35f},
        0.012, 0.7f);
}

struct Note {
    double start;  // seconds
    double gate;   // seconds the key is held
    double freq;   // Hz
    double level;  // linear
};

// Adds a plucked-mallet note (triangle plus an octave sine, low-passed) to a mono buffer.
void AddMalletNote(std::vector<float>& out, const Note& note, const Adsr& env) {
    Oscillator tone(Wave::Triangle);
    Oscillator octave(Wave::Sine);
    detail::OnePoleLowPass soften;
    const std::size_t first = FramesFor(note.start);
    const std::size_t count = FramesFor(env.Length(static_cast<float>(note.gate)));
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const float t = static_cast<float>(static_cast<double>(k) / Rate);
        const float s = soften.Process(tone.Next(note.freq, Rate), 4000.0, Rate) * 0.75f +
                        octave.Next(2.0 * note.freq, Rate) * 0.25f;
        out[first + k] += static_cast<float>(note.level * env.At(t, static_cast<float>(note.gate)) * s);
    }
}

// Level complete: a rising C major arpeggio landing on a held chord.
std::vector<float> RenderWin() {
    std::vector<float> out(FramesFor(1.15));
    constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.50;
    const Adsr pluck{0.004f, 0.08f, 0.55f, 0.12f};
    const Adsr ring{0.006f, 0.25f, 0.5f, 0.35f};
    AddMalletNote(out, {0.00, 0.10, C5, 0.8}, pluck);
    AddMalletNote(out, {0.11, 0.10, E5, 0.8}, pluck);
    AddMalletNote(out, {0.22, 0.10, G5, 0.8}, pluck);
    for (double f : {C5, E5, G5}) AddMalletNote(out, {0.33, 0.45, f, 0.35}, ring);
    AddMalletNote(out, {0.33, 0.45, C6, 0.9}, ring);
    FinishOneShot(out, 0.85f);
    return out;
}

// UI tap: a very short high blip with a breath of filtered noise for the "click".
std::vector<float> RenderTap() {
    const std::size_t n = FramesFor(0.06);
    std::vector<float> out(n);
    Oscillator blip(Wave::Sine);
    Oscillator noise(Wave::Noise, 0x7a9u);
    detail::OnePoleLowPass soften;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double s = std::exp(-t / 0.009) * blip.Next(1750.0, Rate) +
                         0.5 * std::exp(-t / 0.003) * soften.Process(noise.Next(0.0, Rate), 3500.0, Rate);
        out[i] = static_cast<float>(s);
    }
    FinishOneShot(out, 0.6f);
    return out;
}

// The theme: four calm bars in C major pentatonic at 90 beats per minute, stereo, quiet. Notes are
// written modulo the loop length so anything still sounding at the end would continue at the start;
// the arrangement also lets every note die away before the loop point, so the very first play starts
// from silence as well.
constexpr double ThemeBeat = 60.0 / 90.0;
constexpr double ThemeSeconds = ThemeBeat * 16;

std::vector<float> RenderTheme() {
    constexpr double beat = ThemeBeat;
    const std::size_t frames = FramesFor(ThemeSeconds);
    std::vector<float> left(frames), right(frames);

    auto midi = [](int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };
    auto addNote = [&](double start, double gate, double freq, double level, const Adsr& env, float pan,
                       Wave wave, double brightness) {
        Oscillator tone(wave);
        Oscillator octave(Wave::Sine);
        detail::OnePoleLowPass soften;
        const detail::PanGains gains = detail::Pan(pan);
        const std::size_t first = FramesFor(start);
        const std::size_t count = FramesFor(env.Length(static_cast<float>(gate)));
        for (std::size_t k = 0; k < count; ++k) {
            const float t = static_cast<float>(static_cast<double>(k) / Rate);
            const float s = soften.Process(tone.Next(freq, Rate), brightness, Rate) * 0.8f +
                            octave.Next(2.0 * freq, Rate) * 0.2f;
            const float v = static_cast<float>(level) * env.At(t, static_cast<float>(gate)) * s;
            const std::size_t at = (first + k) % frames;
            left[at] += v * gains.left;
            right[at] += v * gains.right;
        }
    };

    // Melody in eighth notes, −1 is a rest. C D E G A only, so nothing ever clashes.
    constexpr std::array<int, 32> melody = {
        76, 79, 81, 79, 76, 74, 72, -1,  //
        69, 72, 74, 76, 74, 72, 69, -1,  //
        67, 69, 72, 74, 76, 74, 79, -1,  //
        76, 74, 72, 74, 72, -1, -1, -1,  //
    };
    const Adsr lead{0.02f, 0.15f, 0.55f, 0.25f};
    for (std::size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] < 0) continue;
        const bool last = i + 1 == melody.size() || melody[i + 1] < 0;
        const double gate = (last ? 0.9 : 0.45) * beat;
        addNote(static_cast<double>(i) * beat / 2.0, gate, midi(melody[i]), 0.5, lead, 0.3f, Wave::Triangle,
                2200.0);
    }

    // Bass: root and fifth of C, Am, G, C, half notes; the very last one is shorter so it fades before the
    // loop point.
    constexpr std::array<int, 8> bass = {48, 55, 45, 52, 43, 50, 48, 43};
    const Adsr low{0.03f, 0.4f, 0.45f, 0.3f};
    for (std::size_t i = 0; i < bass.size(); ++i) {
        const double gate = (i + 1 == bass.size() ? 1.1 : 1.8) * beat;
        addNote(static_cast<double>(i) * 2.0 * beat, gate, midi(bass[i]), 0.6, low, -0.15f, Wave::Sine,
                900.0);
    }

    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    detail::Normalize(out, 0.35f);
    return out;
}

struct Recipe {
    const char* name;
    int channels;
    double seconds;  // the render's length, so a deferred clip knows its frames before it is rendered
    std::vector<float> (*render)();
};

const std::array<Recipe, 7>& Recipes() {
    static const std::array<Recipe, 7> recipes = {{
        {"pop", 1, 0.34, &RenderPop},
        {"whoosh", 1, 0.5, &RenderWhoosh},
        {"wake", 1, 0.7, &RenderWake},
        {"asleep", 1, 0.8, &RenderAsleep},
        {"win", 1, 1.15, &RenderWin},
        {"tap", 1, 0.06, &RenderTap},
        {"theme", 2, ThemeSeconds, &RenderTheme},
    }};
    return recipes;
}

const Recipe* Find(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (name == r.name) return &r;
    return nullptr;
}

const Recipe& Require(std::string_view name) {
    const Recipe* recipe = Find(name);
    if (recipe == nullptr)
        throw std::invalid_argument(fmt::format("No synthesized clip is called '{}'; known clips: {}", name,
                                                fmt::join(Synth::Names(), ", ")));
    return *recipe;
}

}  // namespace

const std::vector<std::string>& Synth::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Recipe& r : Recipes()) list.emplace_back(r.name);
        return list;
    }();
    return names;
}

bool Synth::Knows(std::string_view name) {
    return Find(name) != nullptr;
}

AudioClip Synth::Generate(std::string_view name) {
    const Recipe& recipe = Require(name);
    return AudioClip(recipe.name, SampleRate, recipe.channels, recipe.render());
}

std::shared_ptr<const AudioClip> Synth::Get(std::string_view name) {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(std::string(name)); it != cache.end()) return it->second;
    const Recipe& recipe = Require(name);
    auto clip = std::make_shared<const AudioClip>(recipe.name, SampleRate, recipe.channels,
                                                  FramesFor(recipe.seconds), recipe.render);
    cache.emplace(clip->Name(), clip);
    return clip;
}

bool Synth::IsCached(std::string_view name) const {
    std::lock_guard lock(mutex);
    return cache.contains(std::string(name));
}

}  // namespace engine
