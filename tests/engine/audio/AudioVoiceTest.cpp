/*
 * Tests AudioVoice and AudioSystem directly, without an engine: the tests feed frame times to
 * Update and read the outcome from the voice and from the null backend's record of playbacks. A
 * voice asks the system to start and stop sounds, and the system's clock decides when a delayed
 * start is due and when a clip has passed. Volume, group and master levels meet in the effective
 * gain, which must agree with what the backend was told. The last tests cover lifetimes in both
 * directions, voice before system and system before voice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/TestSupport.h"

using engine::AudioClip;
using engine::AudioGroup;
using engine::AudioSystem;
using engine::AudioVoice;
using engine::NullAudioBackend;

namespace {

// At 1000 Hz mono the sample count is simply milliseconds: 0.2 s makes 200 samples.
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds) {
    return std::make_shared<const AudioClip>(
        name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

// The system owns the backend, so `backend` is valid only while `system` exists. Voices are locals
// of the tests and normally go before the system does.
class AudioVoiceTest : public testing::Test {
protected:
    AudioVoiceTest() {
        auto owned = std::make_unique<NullAudioBackend>();
        backend = owned.get();
        system = std::make_unique<AudioSystem>(std::move(owned));
    }

    // Runs the frame clock at 60 frames per second for `seconds`.
    void Run(float seconds) {
        // Rounding keeps a product that lands just below a whole number from losing a frame: 0.95
        // s must be 57 steps, not 56.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0f)); i < n; ++i)
            system->Update(1.0f / 60.0f);
    }

    NullAudioBackend* backend;
    std::unique_ptr<AudioSystem> system;
    std::shared_ptr<const AudioClip> second = Clip("second", 1.0f);
};

}  // namespace

TEST_F(AudioVoiceTest, StopsPlayingOnceTheClipHasPassed) {
    struct Case {
        float pitch;
        float heardFor;  // seconds
    };
    // The one-second clip is heard for 1 / pitch seconds. Each case looks 0.05 s before and after
    // that moment.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}}) {
        SCOPED_TRACE(c.pitch);
        AudioVoice voice(*system);
        voice.SetClip(second);
        voice.SetPitch(c.pitch);
        voice.Play();
        EXPECT_TRUE(voice.IsPlaying());
        Run(c.heardFor - 0.05f);
        EXPECT_TRUE(voice.IsPlaying());
        Run(0.1f);
        EXPECT_FALSE(voice.IsPlaying());
        // The position returns to zero when the clip ends instead of staying at its length.
        EXPECT_EQ(voice.Time(), 0.0f);
    }
    EXPECT_EQ(backend->Plays().size(), 3u);
}

TEST_F(AudioVoiceTest, DelayHoldsTheStartBackButCountsAsPlaying) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.SetDelay(0.3f);
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_TRUE(backend->Plays().empty());
    // 0.2 s is still inside the 0.3 s delay; the next update brings the total to 0.4 s and starts
    // the clip.
    system->Update(0.2f);
    EXPECT_TRUE(backend->Plays().empty());
    system->Update(0.2f);
    ASSERT_EQ(backend->Plays().size(), 1u);
    // The 0.1 s of the frame after the start already count as heard.
    EXPECT_NEAR(voice.Time(), 0.1f, 1e-5f);
    // Brings the heard time to 0.95 s of a one-second clip; the 0.1 s after it passes the end.
    system->Update(0.85f);
    EXPECT_TRUE(voice.IsPlaying());
    system->Update(0.1f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, StopCancelsAWaitingStart) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.SetDelay(0.5f);
    voice.Play();
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    // Runs well past the 0.5 s delay to show that the waiting start was dropped, not just hidden.
    Run(1.0f);
    EXPECT_TRUE(backend->Plays().empty());
}

TEST_F(AudioVoiceTest, LoopPlaysUntilStopped) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.SetGroup(AudioGroup::Music);
    voice.SetLoop(true);
    voice.SetVolume(0.25f);
    voice.Play();
    // One long update wraps the one-second clip three times and leaves the position at 0.4 s.
    system->Update(3.4f);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.Time(), 0.4f, 1e-4f);

    ASSERT_EQ(backend->Plays().size(), 1u);
    // A copy taken before the stop. The stopped flag is therefore read below from the backend's
    // own record, found by id.
    const NullAudioBackend::Play play = backend->Plays()[0];
    EXPECT_EQ(play.clip, "second");
    EXPECT_EQ(play.group, AudioGroup::Music);
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.25f);

    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(backend->Find(play.id)->stopped);
}

TEST_F(AudioVoiceTest, PlayAgainRestartsFromTheBeginning) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.Play();
    system->Update(0.6f);
    voice.Play();
    ASSERT_EQ(backend->Plays().size(), 2u);
    EXPECT_TRUE(backend->Plays()[0].stopped);
    EXPECT_FALSE(backend->Plays()[1].stopped);
    // 1.2 s have passed since the first Play, so the voice is still playing only because the
    // second one began again at zero.
    system->Update(0.6f);
    EXPECT_TRUE(voice.IsPlaying());  // 0.6 s into the restarted clip
}

TEST_F(AudioVoiceTest, OneShotsLayerOverTheClip) {
    AudioVoice voice(*system);
    voice.SetVolume(0.5f);
    // A one-shot needs no clip set on the voice. Its scale multiplies the voice's volume: 0.5 ×
    // 0.5 = 0.25.
    voice.PlayOneShot(Clip("short", 0.2f), 0.5f);
    EXPECT_TRUE(voice.IsPlaying());
    ASSERT_EQ(backend->Plays().size(), 1u);
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.25f);

    voice.SetClip(second);
    voice.Play();
    voice.PlayOneShot(Clip("short", 0.2f));
    EXPECT_EQ(backend->PlayedClips(), (std::vector<std::string>{"short", "second", "short"}));
    EXPECT_FALSE(backend->Plays()[1].stopped);  // the clip goes on under the one-shot
    // Both 0.2 s one-shots are over by now, so it is the one-second clip that keeps the voice
    // playing until the next run passes 1.1 s.
    Run(0.5f);
    EXPECT_TRUE(voice.IsPlaying());
    Run(0.6f);
    EXPECT_FALSE(voice.IsPlaying());

    // A null one-shot is ignored rather than counted as a sound.
    voice.PlayOneShot(nullptr);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, OneShotAloneEndsAfterItsLength) {
    AudioVoice voice(*system);
    voice.PlayOneShot(Clip("short", 0.2f));
    // 9 frames make 0.15 s of the 0.2 s sound; the 6 after them reach 0.25 s.
    Run(0.15f);
    EXPECT_TRUE(voice.IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioVoiceTest, StopEndsClipAndOneShots) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.Play();
    voice.PlayOneShot(Clip("short", 0.5f));
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    // Both playbacks must be stopped at the backend, not only forgotten by the voice.
    for (const auto& play : backend->Plays()) EXPECT_TRUE(play.stopped) << play.clip;
}

TEST_F(AudioVoiceTest, EffectiveGainFollowsItsGroupAndMaster) {
    struct Case {
        AudioGroup group;
        float master, music, sound;
        float gain;
    };
    // With the volume at 0.5, a group or master at -6 dB gives 0.5 × 0.501187 = 0.250594. A level
    // of -80 dB on the other group must not change the result.
    for (const Case& c :
         {Case{AudioGroup::Sound, 0, 0, 0, 0.5f}, Case{AudioGroup::Sound, 0, 0, -6, 0.250594f},
          Case{AudioGroup::Sound, 0, -80, 0, 0.5f}, Case{AudioGroup::Music, 0, -80, 0, 0.0f},
          Case{AudioGroup::Music, -6, 0, -80, 0.250594f}, Case{AudioGroup::Sound, -80, 0, 0, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << (c.group == AudioGroup::Music ? "music " : "sound ") << c.master
                                        << "/" << c.music << "/" << c.sound);
        // The mixer is shared by the cases, so each one sets the three levels again.
        system->Mixer().SetFloat("master", c.master);
        system->Mixer().SetFloat("music", c.music);
        system->Mixer().SetFloat("sound", c.sound);
        AudioVoice voice(*system);
        voice.SetGroup(c.group);
        voice.SetVolume(0.5f);
        EXPECT_NEAR(voice.EffectiveGain(), c.gain, 1e-5f);
        // The device gets the same group level, so what it plays matches.
        EXPECT_NEAR(backend->GroupGain(c.group) * voice.Volume(), c.gain, 1e-5f);
    }
}

TEST_F(AudioVoiceTest, VolumeChangesReachRunningPlaybacks) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.SetLoop(true);
    voice.Play();
    voice.PlayOneShot(Clip("short", 0.5f), 0.5f);
    voice.SetVolume(0.4f);
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.4f);
    // The one-shot keeps its own scale when the voice's volume changes: 0.4 × 0.5 = 0.2.
    EXPECT_FLOAT_EQ(backend->Plays()[1].volume, 0.2f);
}

TEST_F(AudioVoiceTest, SettingsAreKeptInRange) {
    AudioVoice voice(*system);
    const float nan = std::nanf("");
    struct Case {
        float in, volume, pitch, delay;
    };
    // One input goes through three setters with different limits: volume is held to 0..1, pitch to
    // MinPitch..MaxPitch, and delay only has a floor of zero. NaN falls back to 0, 1 and 0 in that
    // order.
    for (const Case& c : {Case{2.0f, 1.0f, 2.0f, 2.0f}, Case{-1.0f, 0.0f, AudioVoice::MinPitch, 0.0f},
                          Case{0.0f, 0.0f, AudioVoice::MinPitch, 0.0f},
                          Case{10.0f, 1.0f, AudioVoice::MaxPitch, 10.0f}, Case{nan, 0.0f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.in);
        voice.SetVolume(c.in);
        voice.SetPitch(c.in);
        voice.SetDelay(c.in);
        EXPECT_EQ(voice.Volume(), c.volume);
        EXPECT_EQ(voice.Pitch(), c.pitch);
        EXPECT_EQ(voice.Delay(), c.delay);
    }
}

TEST_F(AudioVoiceTest, PlayWithoutAClipWarnsAndDoesNothing) {
    testing_support::LogCapture log;
    AudioVoice voice(*system);
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(backend->Plays().empty());
    EXPECT_TRUE(log->Contains("without a clip"));
}

TEST_F(AudioVoiceTest, ClockIgnoresNonsenseFrameTimes) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.Play();
    // Such steps are dropped entirely; counting an infinite one would end the clip at once.
    for (float dt : {-1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) system->Update(dt);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.Time(), 0.0f);
}

TEST_F(AudioVoiceTest, DestroyingAVoiceStopsItsSound) {
    {
        AudioVoice voice(*system);
        voice.SetClip(second);
        voice.SetLoop(true);
        // Looping, so only the voice's destruction can end the sound.
        voice.Play();
        EXPECT_EQ(system->VoiceCount(), 1u);
        EXPECT_EQ(system->PlayingCount(), 1u);
    }
    EXPECT_EQ(system->VoiceCount(), 0u);
    EXPECT_TRUE(backend->Plays()[0].stopped);
    system->Update(0.1f);  // must not touch the destroyed voice
}

TEST_F(AudioVoiceTest, VoiceOutlivingTheSystemStaysSafe) {
    AudioVoice voice(*system);
    voice.SetClip(second);
    voice.Play();
    // Takes the system away from under a playing voice. From here on the voice's calls must do
    // nothing, and its gain reads zero.
    system.reset();
    EXPECT_FALSE(voice.IsPlaying());
    voice.Play();
    voice.SetVolume(0.3f);
    voice.PlayOneShot(second);
    voice.Stop();
    EXPECT_EQ(voice.EffectiveGain(), 0.0f);
}

TEST(AudioSystem, NeedsABackend) {
    // Refused at construction, so a system that exists has a backend to pass its calls to.
    EXPECT_THROW(AudioSystem(nullptr), std::invalid_argument);
}

TEST(AudioSystem, PassesMixerLevelsToTheBackendAtOnce) {
    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* backend = owned.get();
    AudioSystem system(std::move(owned));
    system.Mixer().SetFloat("music", -80.0f);
    EXPECT_EQ(backend->GroupGain(AudioGroup::Music), 0.0f);
    EXPECT_EQ(backend->GroupGain(AudioGroup::Sound), 1.0f);
    // The master level reaches the sound group although that group's own level was not touched:
    // 1.0 × 0.1.
    system.Mixer().SetFloat("master", -20.0f);
    EXPECT_NEAR(backend->GroupGain(AudioGroup::Sound), 0.1f, 1e-6f);
    // Music comes back at the master's 0.1, not at full scale.
    system.Mixer().SetFloat("music", 0.0f);
    EXPECT_NEAR(backend->GroupGain(AudioGroup::Music), 0.1f, 1e-6f);
}
