/*
 * Checks the mixing routine on plain float vectors, with no audio device involved. Each test
 * builds channels that point into local sample vectors, mixes them into an interleaved output
 * buffer and then compares the samples and the playing flags. MixInto changes the channels it is
 * given, so a second call on the same vector carries on where the first stopped, and the tests use
 * that to see clips end.
 */
#include "engine/audio/detail/ChannelMix.h"

#include <gtest/gtest.h>

#include <vector>

using engine::detail::MixChannel;
using engine::detail::MixInto;

namespace {

// The returned channel borrows the samples, so the vector passed in has to outlive it. Frames
// count sample groups, not floats: four floats in two channels make 2 frames.
MixChannel Playing(const std::vector<float>& samples, int channels, double step = 1.0, float gain = 1.0f,
                   bool loop = false) {
    MixChannel c;
    c.samples = samples.data();
    c.frames = samples.size() / static_cast<std::size_t>(channels);
    c.channels = channels;
    c.step = step;
    c.gain = gain;
    c.loop = loop;
    c.playing = true;
    return c;
}

}  // namespace

TEST(ChannelMix, StepsGainsLoopsAndEndsEachChannel) {
    const std::vector<float> ramp = {0.0f, 0.1f, 0.2f, 0.3f};
    const std::vector<float> stereo = {0.1f, -0.1f, 0.2f, -0.2f};
    struct Case {
        const char* what;
        MixChannel channel;
        int outputs;
        std::vector<float> expected;
    };
    // At half pitch the read positions are 0, 0.5, 1 and 1.5, and averaging neighbours gives 0,
    // 0.05, 0.1 and 0.15. A gain of 8 turns the ramp into 0, 0.8, 1.6 and 2.4, of which the last
    // two clamp to 1.
    const std::vector<Case> cases = {
        {"mono on both outputs", Playing(ramp, 1), 2, {0, 0, 0.1f, 0.1f, 0.2f, 0.2f}},
        {"gain", Playing(ramp, 1, 1.0, 0.5f), 1, {0, 0.05f, 0.1f}},
        {"twice the pitch skips every other frame", Playing(ramp, 1, 2.0), 1, {0, 0.2f, 0, 0}},
        {"half the pitch interpolates", Playing(ramp, 1, 0.5), 1, {0, 0.05f, 0.1f, 0.15f}},
        {"a clip runs out and the rest is silence", Playing(ramp, 1), 1, {0, 0.1f, 0.2f, 0.3f, 0, 0}},
        {"a loop starts over", Playing(ramp, 1, 1.0, 1.0f, true), 1, {0, 0.1f, 0.2f, 0.3f, 0, 0.1f}},
        {"stereo keeps its sides", Playing(stereo, 2), 2, {0.1f, -0.1f, 0.2f, -0.2f}},
        {"stereo on a mono device takes the left", Playing(stereo, 2), 1, {0.1f, 0.2f}},
        {"loud sums are clamped", Playing(ramp, 1, 1.0, 8.0f), 1, {0, 0.8f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MixChannel> channels = {c.channel};
        // Filled with 9 so that a sample the mixer skipped, or merely added to, cannot pass for
        // silence.
        std::vector<float> out(c.expected.size(), 9.0f);
        MixInto(out, c.outputs, channels);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << "sample " << i;
        // Given long enough, everything but a loop plays out.
        std::vector<float> more(64);
        MixInto(more, c.outputs, channels);
        EXPECT_EQ(channels[0].playing, c.channel.loop);
    }
}

TEST(ChannelMix, ChannelsAddUpAndStoppedOnesAreSilent) {
    const std::vector<float> a = {0.25f, 0.25f, 0.25f};
    const std::vector<float> b = {0.5f, -0.5f, 0.5f};
    // The first sample is 0.25 + 0.5 = 0.75; the stopped copy of b would have pushed it to 1.25.
    // These values are exact in binary, so plain equality works.
    std::vector<MixChannel> channels = {Playing(a, 1), Playing(b, 1), Playing(b, 1), MixChannel{}};
    channels[2].playing = false;  // stopped: never read
    channels[2].samples = nullptr;
    std::vector<float> out(3);
    MixInto(out, 1, channels);
    EXPECT_EQ(out, (std::vector<float>{0.75f, -0.25f, 0.75f}));
    // Continuing where the last buffer ended.
    channels = {Playing(a, 1)};
    // Three frames over two buffers of two: the second call gets frame 2 and then one sample of
    // silence.
    std::vector<float> first(2), second(2);
    MixInto(first, 1, channels);
    MixInto(second, 1, channels);
    EXPECT_EQ(second, (std::vector<float>{0.25f, 0.0f}));
    EXPECT_FALSE(channels[0].playing);
}

TEST(ChannelMix, ChannelsWithoutSamplesOrStepEndAtOnce) {
    const std::vector<float> a = {0.5f};
    // A step of 0 would never move past the first frame, so the channel has to end without
    // sounding its 0.5.
    std::vector<MixChannel> channels = {Playing(a, 1, 0.0), MixChannel{}};
    channels[1].playing = true;  // no samples at all
    std::vector<float> out(2);
    MixInto(out, 2, channels);
    EXPECT_EQ(out, (std::vector<float>{0, 0}));
    EXPECT_FALSE(channels[0].playing);
    EXPECT_FALSE(channels[1].playing);
}
