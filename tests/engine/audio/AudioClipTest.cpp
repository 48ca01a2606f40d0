/*
 * Covers AudioClip's validation, its frame arithmetic, the conversion to and from 16-bit samples,
 * and clips whose samples are made on demand. A deferred clip gets a frame count and a recipe; its
 * length is known at once, while the recipe runs when samples are first needed and its result is
 * shared by copies.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

TEST(AudioClip, RejectsMalformedLayouts) {
    struct Case {
        int rate;
        int channels;
        std::size_t samples;
    };
    // Three channels come with 9 samples, which divide evenly, so only the channel count can cause
    // that rejection. In the last case 11 samples cannot form whole stereo frames.
    for (const Case& c :
         {Case{0, 1, 10}, Case{-44100, 1, 10}, Case{44100, 0, 10}, Case{44100, 3, 9}, Case{44100, 2, 11}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " Hz, " << c.channels << " ch, " << c.samples << " samples");
        EXPECT_THROW(AudioClip("bad", c.rate, c.channels, std::vector<float>(c.samples)),
                     std::invalid_argument);
    }
}

TEST(AudioClip, LengthCountsFramesNotSamples) {
    // 3000 samples over 2 channels are 1500 frames, and at 1000 frames per second that is 1.5 s.
    const AudioClip stereo("s", 1000, 2, std::vector<float>(3000, 0.0f));
    EXPECT_EQ(stereo.Frames(), 1500u);
    EXPECT_FLOAT_EQ(stereo.Length(), 1.5f);
}

TEST(AudioClip, Int16ConversionClampsAndRoundTrips) {
    const AudioClip clip("c", 8000, 1, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f});
    const std::vector<std::int16_t> pcm = clip.ToInt16();
    // The scale is 32767: 0.5 gives 16383.5, which rounds away from zero to 16384. 2.0 and -3.0
    // are clamped to full scale first.
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767}));

    const AudioClip back = AudioClip::FromInt16("c", 8000, 1, pcm);
    ASSERT_EQ(back.Frames(), clip.Frames());
    // Stops before the last two samples, which were clamped and cannot come back.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(back.Samples()[i], clip.Samples()[i], 1.0f / 32767.0f);
    EXPECT_FLOAT_EQ(back.Peak(), 1.0f);
    // The one value 16 bits hold beyond −32767 must not leave [-1, 1].
    EXPECT_FLOAT_EQ(AudioClip::FromInt16("m", 8000, 1, std::vector<std::int16_t>{-32768}).Samples()[0],
                    -1.0f);
}

TEST(AudioClip, ADeferredClipRendersOnceForAllItsCopiesAndThreads) {
    std::atomic<int> renders{0};
    // Declares 3 frames of 2 channels, so the recipe has to return 6 samples.
    const AudioClip clip("later", 1000, 2, 3, [&renders] {
        ++renders;
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    });
    const AudioClip copy = clip;
    EXPECT_EQ(clip.Frames(), 3u);
    EXPECT_FLOAT_EQ(clip.Length(), 0.003f);
    EXPECT_EQ(renders, 0);
    std::vector<std::thread> readers;
    // Four threads ask for the same samples at once, yet the recipe may run only once.
    for (int i = 0; i < 4; ++i) readers.emplace_back([&clip] { clip.Render(); });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(copy.IsRendered());
    EXPECT_FLOAT_EQ(copy.Samples()[5], 0.6f);
    EXPECT_FLOAT_EQ(copy.Peak(), 0.6f);
    EXPECT_EQ(renders, 1);
}

TEST(AudioClip, ADeferredClipWhoseRecipeMakesTheWrongLengthFailsEveryTime) {
    int renders = 0;
    const AudioClip clip("short", 1000, 1, 4, [&renders] {
        ++renders;
        return std::vector<float>(3, 0.0f);
    });
    // The recipe returns 3 samples for 4 declared frames. The failure is not remembered as a
    // result, so the second call runs the recipe again.
    EXPECT_THROW(clip.Samples(), std::logic_error);
    EXPECT_THROW(clip.Samples(), std::logic_error);
    EXPECT_EQ(renders, 2);
    EXPECT_FALSE(clip.IsRendered());
    EXPECT_THROW(AudioClip("none", 1000, 1, 4, nullptr), std::invalid_argument);
    EXPECT_THROW(AudioClip("mono?", 1000, 3, 4, [] { return std::vector<float>(12); }),
                 std::invalid_argument);
}
