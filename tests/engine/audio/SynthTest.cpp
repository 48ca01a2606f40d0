/*
 * Checks the generated sound clips and the cache that hands them out. Parameterized tests run over
 * each known name and look at format, length, level, silent edges and repeatability, while the
 * plain tests cover lookup, caching, late rendering and the character of single sounds. Generate
 * returns a clip by value and serves as the reference, whereas Get returns a shared clip that is
 * rendered once its samples are asked for. Two helpers measure pitch and the largest sample step,
 * so that the tests can compare sounds without stored audio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/Synth.h"

using engine::AudioClip;
using engine::Synth;

namespace {

// Zero crossings per second of one channel over [from, to) of the clip's length, a rough pitch measure.
double CrossingRate(const AudioClip& clip, double from, double to) {
    const auto s = clip.Samples();
    const auto first = static_cast<std::size_t>(from * static_cast<double>(clip.Frames()));
    const auto last = static_cast<std::size_t>(to * static_cast<double>(clip.Frames()));
    int crossings = 0;
    // Starts one frame in because each step looks back at the frame before. Multiplying by the
    // channel count keeps the reads on the first channel.
    for (std::size_t i = first + 1; i < last; ++i)
        if ((s[(i - 1) * clip.Channels()] < 0.0f) != (s[i * clip.Channels()] < 0.0f)) ++crossings;
    // Frames divided by the sample rate give seconds. A pure tone crosses zero twice per cycle, so
    // 440 Hz reads as about 880; the tests compare ratios only.
    return crossings / (static_cast<double>(last - first) / clip.SampleRate());
}

float MaxStep(const AudioClip& clip) {
    const auto s = clip.Samples();
    const int ch = clip.Channels();
    float step = 0.0f;
    // Samples are interleaved, so the previous value of the same channel lies one whole frame
    // back. The first frame has none and is skipped.
    for (std::size_t i = static_cast<std::size_t>(ch); i < s.size(); ++i)
        step = std::max(step, std::fabs(s[i] - s[i - ch]));
    return step;
}

}  // namespace

// The parameter is the clip's name, and each TEST_P below runs once for each name.
class EveryClip : public testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsWellFormedAndStartsAndEndsInSilence) {
    const AudioClip clip = Synth::Generate(GetParam());
    EXPECT_EQ(clip.Name(), GetParam());
    EXPECT_EQ(clip.SampleRate(), 44100);
    EXPECT_EQ(clip.Channels(), GetParam() == "theme" ? 2 : 1);
    if (GetParam() == "theme") {
        EXPECT_GE(clip.Length(), 4.0f);  // a few bars
    } else {
        EXPECT_GT(clip.Length(), 0.02f);
        EXPECT_LT(clip.Length(), 1.5f);  // effects stay short
    }
    // Checked before the peaks, because a NaN compares false with everything and std::max would
    // pass over it unnoticed.
    for (float s : clip.Samples()) ASSERT_TRUE(std::isfinite(s));
    EXPECT_LE(clip.Peak(), 1.0f);
    EXPECT_GT(clip.Peak(), 0.1f);

    // No click: the first and last frames are silent and the last 2 ms are well below the peak.
    const auto s = clip.Samples();
    for (int c = 0; c < clip.Channels(); ++c) {
        EXPECT_NEAR(s[static_cast<std::size_t>(c)], 0.0f, 1e-3f);
        // Channel c of the last frame: with two channels these are the final two samples.
        EXPECT_NEAR(s[s.size() - clip.Channels() + c], 0.0f, 1e-3f);
    }
    // 88 frames at 44100 Hz last just under 2 ms. A clip of 0.02 s already has 882 frames, so the
    // subtraction below stays in range.
    const std::size_t tail = 88 * static_cast<std::size_t>(clip.Channels());  // 2 ms
    float tailPeak = 0.0f;
    for (std::size_t i = s.size() - tail; i < s.size(); ++i) tailPeak = std::max(tailPeak, std::fabs(s[i]));
    EXPECT_LT(tailPeak, 0.1f * clip.Peak());
}

TEST_P(EveryClip, IsTheSameOnEveryRender) {
    const AudioClip a = Synth::Generate(GetParam());
    const AudioClip b = Synth::Generate(GetParam());
    // Must stop the test on a mismatch, since std::equal takes its length from the first range
    // alone and could read past the end of the second.
    ASSERT_EQ(a.Samples().size(), b.Samples().size());
    EXPECT_TRUE(std::equal(a.Samples().begin(), a.Samples().end(), b.Samples().begin()));
}

// The lambda puts the clip's name into the test's name. GoogleTest needs these suffixes to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Synth, EveryClip, testing::ValuesIn(Synth::Names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Synth, KnowsTheGamesSounds) {
    // Compares whole vectors, so a new sound or a changed order has to be entered here too.
    EXPECT_EQ(Synth::Names(),
              (std::vector<std::string>{"pop", "whoosh", "wake", "asleep", "win", "tap", "theme"}));
    EXPECT_TRUE(Synth::Knows("pop"));
    EXPECT_FALSE(Synth::Knows("Pop"));
}

TEST(Synth, UnknownNameFailsNamingIt) {
    // A try block instead of EXPECT_THROW because the message is checked as well: it has to quote
    // the name that was asked for.
    try {
        (void)Synth::Generate("boom");
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'boom'"), std::string::npos) << e.what();
    }
    Synth synth;
    EXPECT_THROW(synth.Get("boom"), std::invalid_argument);
    // A failed lookup must not leave an entry behind in the cache.
    EXPECT_FALSE(synth.IsCached("boom"));
}

TEST(Synth, CachesByNameAtFirstUse) {
    Synth synth;
    EXPECT_FALSE(synth.IsCached("tap"));
    const auto first = synth.Get("tap");
    EXPECT_TRUE(synth.IsCached("tap"));
    EXPECT_FALSE(synth.IsCached("pop"));
    // Compares pointers: the second request returns the very same clip. Another Synth has its own
    // cache, so its clip is a different object with equal samples.
    EXPECT_EQ(synth.Get("tap"), first);

    Synth other;
    const auto elsewhere = other.Get("tap");
    EXPECT_NE(elsewhere, first);
    EXPECT_TRUE(std::equal(first->Samples().begin(), first->Samples().end(), elsewhere->Samples().begin()));
}

TEST(Synth, HandsOutClipsThatRenderOnlyWhenTheirSamplesAreWanted) {
    Synth synth;
    for (const std::string& name : Synth::Names()) {
        const auto clip = synth.Get(name);
        const AudioClip made = Synth::Generate(name);
        // Getting a clip must not render it, and neither must the questions about its size below.
        // Asking for the samples is what does.
        EXPECT_FALSE(clip->IsRendered()) << name;
        // Everything a silent run asks of a clip is known before it is rendered.
        EXPECT_EQ(clip->Frames(), made.Frames()) << name;
        EXPECT_EQ(clip->Channels(), made.Channels()) << name;
        EXPECT_FLOAT_EQ(clip->Length(), made.Length()) << name;
        EXPECT_FALSE(clip->IsRendered()) << name;
        ASSERT_EQ(clip->Samples().size(), made.Samples().size()) << name;
        EXPECT_TRUE(clip->IsRendered()) << name;
        EXPECT_TRUE(std::equal(made.Samples().begin(), made.Samples().end(), clip->Samples().begin()))
            << name;
    }
}

TEST(Synth, WakeRisesAndAsleepFalls) {
    const AudioClip wake = Synth::Generate("wake");
    // Compares a window late in the clip with an early one. The rate has to grow by more than half
    // here, and to drop below 0.7 of its early value for the falling sound.
    EXPECT_GT(CrossingRate(wake, 0.6, 0.75), 1.5 * CrossingRate(wake, 0.1, 0.25));
    const AudioClip asleep = Synth::Generate("asleep");
    EXPECT_LT(CrossingRate(asleep, 0.6, 0.75), 0.7 * CrossingRate(asleep, 0.1, 0.25));
}

TEST(Synth, ThemeIsQuietAndLoopsWithoutASeam) {
    const AudioClip theme = Synth::Generate("theme");
    EXPECT_LE(theme.Peak(), 0.4f);
    EXPECT_LT(theme.Peak(), Synth::Generate("pop").Peak());

    // Wrapping from the last frame to the first is no bigger a step than the music makes anywhere inside.
    const auto s = theme.Samples();
    // Index of the left sample in the last stereo frame; the right one follows it. Each side is
    // compared with its own channel in the first frame.
    const std::size_t last = s.size() - 2;
    const float seam = std::max(std::fabs(s[0] - s[last]), std::fabs(s[1] - s[last + 1]));
    EXPECT_LE(seam, MaxStep(theme));
    EXPECT_LT(seam, 0.01f);
    // Both channels carry sound, and they are not one signal copied.
    double difference = 0.0;
    // Adds up the left-right distance over all frames, which would come to 0 if one side were a
    // copy of the other.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) difference += std::fabs(s[i] - s[i + 1]);
    EXPECT_GT(difference, 1.0);
}
