/*
 * Checks the mixer that turns decibel levels into gains for the music and sound groups. Levels are
 * set by exposed name, limited to -80 to 0 dB, and GroupGain multiplies a group's linear level by
 * the master's. Rejected input changes no level and does not call the change listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "tests/support/TestSupport.h"

using engine::AudioGroup;
using engine::AudioMixer;

TEST(AudioMixer, DecibelsMapToLinearGain) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float decibels;
        float linear;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1 and -6 dB about 0.501. From -80 dB down it is zero,
    // and above 0 dB it stays at 1.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{-6.0f, 0.501187f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f},
          Case{-79.0f, 1.122e-4f}, Case{-80.0f, 0.0f}, Case{-80.5f, 0.0f}, Case{-100.0f, 0.0f},
          Case{-inf, 0.0f}, Case{6.0f, 1.0f}, Case{20.0f, 1.0f}, Case{inf, 1.0f}}) {
        SCOPED_TRACE(c.decibels);
        // At -79 dB the expected 1.122e-4 is over ten times the tolerance, so cutting to silence
        // too early would fail here.
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.decibels), c.linear, 1e-5f * std::max(1.0f, c.linear));
    }
    // Silence and full scale are exact: switches compare against them.
    EXPECT_EQ(AudioMixer::DecibelsToLinear(-80.0f), 0.0f);
    EXPECT_EQ(AudioMixer::DecibelsToLinear(0.0f), 1.0f);
    // The curve does not fade into the floor: just above -80 dB the gain is still about 1e-4, then
    // it drops to zero.
    EXPECT_GT(AudioMixer::DecibelsToLinear(-79.99f), 0.0f);
    EXPECT_EQ(AudioMixer::DecibelsToLinear(std::nanf("")), 0.0f);
}

TEST(AudioMixer, ExposesMasterMusicAndSoundAtZeroDecibels) {
    AudioMixer mixer;
    for (const char* name : {"master", "music", "sound"}) {
        // Starts at a value the mixer cannot hold, so a GetFloat that returned true without
        // writing would be noticed.
        float value = -1.0f;
        ASSERT_TRUE(mixer.GetFloat(name, value)) << name;
        EXPECT_EQ(value, 0.0f) << name;
    }
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Music), 1.0f);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Sound), 1.0f);
}

TEST(AudioMixer, SetFloatKeepsValuesInRange) {
    AudioMixer mixer;
    struct Case {
        float set;
        float stored;
    };
    for (const Case& c :
         {Case{-6.0f, -6.0f}, Case{-80.0f, -80.0f}, Case{-100.0f, -80.0f}, Case{10.0f, 0.0f}}) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(mixer.SetFloat("music", c.set));
        // Starts outside the expected values, for the same reason as a sentinel: the stored level
        // must really be written back.
        float value = 1.0f;
        ASSERT_TRUE(mixer.GetFloat("music", value));
        EXPECT_EQ(value, c.stored);
    }
}

TEST(AudioMixer, UnknownNamesAndNaNAreRejectedLoudly) {
    testing_support::LogCapture log;
    AudioMixer mixer;
    int changes = 0;
    mixer.SetChangeListener([&] { ++changes; });

    // Names are case-sensitive: "Music" does not reach the "music" parameter.
    EXPECT_FALSE(mixer.SetFloat("Music", -80.0f));
    EXPECT_TRUE(log->Contains("no exposed parameter 'Music'"));
    EXPECT_FALSE(mixer.SetFloat("sound", std::nanf("")));
    // A failed lookup must leave the caller's variable as it was, so 42 has to survive.
    float value = 42.0f;
    EXPECT_FALSE(mixer.GetFloat("volume", value));
    EXPECT_EQ(value, 42.0f);
    ASSERT_TRUE(mixer.GetFloat("sound", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(changes, 0);

    EXPECT_TRUE(mixer.SetFloat("sound", -80.0f));
    EXPECT_EQ(changes, 1);
}

TEST(AudioMixer, GroupGainIsGroupTimesMaster) {
    struct Case {
        float master, music, sound;
        float musicGain, soundGain;
    };
    // With master and music both at -6 dB, music gets 0.501187 × 0.501187 = 0.251189, while sound
    // at 0 dB gets the master's 0.501187 alone.
    for (const Case& c :
         {Case{0, -80, 0, 0.0f, 1.0f}, Case{0, 0, -80, 1.0f, 0.0f}, Case{-80, 0, 0, 0.0f, 0.0f},
          Case{-6, -6, 0, 0.251189f, 0.501187f}, Case{-20, 0, -20, 0.1f, 0.01f}}) {
        SCOPED_TRACE(testing::Message() << c.master << "/" << c.music << "/" << c.sound);
        AudioMixer mixer;
        mixer.SetFloat("master", c.master);
        mixer.SetFloat("music", c.music);
        mixer.SetFloat("sound", c.sound);
        EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), c.musicGain, 1e-5f);
        EXPECT_NEAR(mixer.GroupGain(AudioGroup::Sound), c.soundGain, 1e-5f);
    }
}
