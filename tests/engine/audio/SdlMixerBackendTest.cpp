/*
 * Runs the SDL backend without sound hardware: opening, playing, volumes, channel limits, stopping
 * and the case where no device opens. SDL reads the driver name from the environment when audio is
 * opened, so the fixture sets it before a test body builds its backend. Playbacks are followed
 * through the id that Start returns, with 0 meaning that nothing was started. Two tests hand the
 * backend to an AudioSystem and drive it through voices, and the captured log shows whether errors
 * were reported along the way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/Synth.h"
#include "tests/support/TestSupport.h"

using engine::AudioGroup;
using engine::PlaybackRequest;
using engine::SdlMixerBackend;
using engine::Synth;

namespace {

// SDL's dummy driver consumes sound in real time without hardware, so these tests run anywhere.
class SdlMixerBackendTest : public testing::Test {
protected:
    // The last argument replaces a driver already chosen in the environment. Backends are locals
    // of the test bodies, so they are gone before TearDown removes the variable.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    testing_support::LogCapture log;
    Synth synth;
};

}  // namespace

TEST_F(SdlMixerBackendTest, OpensTheDummyDeviceAndPlaysEveryClip) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    EXPECT_EQ(backend.DriverName(), "dummy");
    EXPECT_TRUE(log->Contains("Audio device open"));
    for (const std::string& name : Synth::Names()) {
        // The braces fill the request in order: clip, group, volume, pitch, loop.
        const auto id = backend.Start({synth.Get(name), AudioGroup::Sound, 1.0f, 1.0f, false});
        EXPECT_NE(id, 0u) << name;
        EXPECT_TRUE(backend.IsSounding(id)) << name;
    }
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
}

TEST_F(SdlMixerBackendTest, APreparedClipIsRenderedAheadAndPlaysAsUsual) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const auto clip = synth.Get("win");
    backend.Prepare(clip);
    // Whichever side renders first, the clip is finished when this returns, so the next check does
    // not depend on thread timing.
    clip->Render();  // waits for the worker when it got there first
    EXPECT_TRUE(clip->IsRendered());
    EXPECT_NE(backend.Start({clip, AudioGroup::Sound, 1.0f, 1.0f, false}), 0u);
    backend.Prepare(clip);  // nothing left to do
    backend.Prepare(nullptr);
}

TEST_F(SdlMixerBackendTest, ChannelVolumeIsPlaybackVolumeTimesGroupGain) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const auto sound = backend.Start({synth.Get("theme"), AudioGroup::Sound, 0.5f, 1.0f, true});
    const auto music = backend.Start({synth.Get("theme"), AudioGroup::Music, 1.0f, 1.0f, true});
    // Volumes are on SDL's scale of 0 to 128: 0.5 playback volume times a group gain of 1 gives
    // 64.
    EXPECT_EQ(backend.ChannelVolume(sound), 64);
    EXPECT_EQ(backend.ChannelVolume(music), 128);

    backend.SetGroupGain(AudioGroup::Sound, 0.5f);
    // Now 0.5 * 0.5 * 128 = 32. The gain reaches a playback that is already running, and the other
    // group keeps its level.
    EXPECT_EQ(backend.ChannelVolume(sound), 32);
    EXPECT_EQ(backend.ChannelVolume(music), 128);
    backend.SetGroupGain(AudioGroup::Music, 0.0f);
    EXPECT_EQ(backend.ChannelVolume(music), 0);
    EXPECT_TRUE(backend.IsSounding(music));  // silenced, not stopped

    backend.SetVolume(sound, 1.0f);
    // The group gain set earlier still counts: 1.0 * 0.5 * 128 = 64.
    EXPECT_EQ(backend.ChannelVolume(sound), 64);
    // A later playback on the group starts at the group's level.
    const auto later = backend.Start({synth.Get("tap"), AudioGroup::Music, 1.0f, 1.0f, false});
    EXPECT_EQ(backend.ChannelVolume(later), 0);
}

TEST_F(SdlMixerBackendTest, EffectsNeverCutTheTheme) {
    // Music and sound have separate channel budgets, which is why ten effects on four channels
    // cannot push out the theme.
    SdlMixerBackend backend({.musicChannels = 1, .soundChannels = 4});
    ASSERT_TRUE(backend.IsOpen());
    const auto theme = backend.Start({synth.Get("theme"), AudioGroup::Music, 1.0f, 1.0f, true});
    std::vector<engine::PlaybackId> effects;
    effects.reserve(10);
    // Starts 0 to 3 fill the four channels, then starts 4 to 9 displace effects 0 to 5 in turn,
    // leaving 6 to 9. This needs a clip that is still sounding when the loop ends.
    for (int i = 0; i < 10; ++i)
        effects.push_back(backend.Start({synth.Get("win"), AudioGroup::Sound, 1.0f, 1.0f, false}));
    EXPECT_TRUE(backend.IsSounding(theme));
    // With every effect channel busy the oldest effect makes way; the newest ones play.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(backend.IsSounding(effects[i])) << i;
    for (int i = 6; i < 10; ++i) EXPECT_TRUE(backend.IsSounding(effects[i])) << i;
    // A new theme replaces the old one on the single music channel.
    const auto next = backend.Start({synth.Get("theme"), AudioGroup::Music, 1.0f, 1.0f, true});
    // The old id must go silent although the only music channel is busy again: an id stands for
    // one playback, not for a channel.
    EXPECT_FALSE(backend.IsSounding(theme));
    EXPECT_TRUE(backend.IsSounding(next));
}

TEST_F(SdlMixerBackendTest, StopAndPitchedPlayback) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const auto pitched = backend.Start({synth.Get("pop"), AudioGroup::Sound, 1.0f, 1.37f, false});
    ASSERT_NE(pitched, 0u);
    EXPECT_TRUE(backend.IsSounding(pitched));
    // Looped, so it cannot run out by itself and only Stop can explain the silence checked below.
    const auto looped = backend.Start({synth.Get("whoosh"), AudioGroup::Sound, 1.0f, 0.8f, true});
    backend.Stop(looped);
    EXPECT_FALSE(backend.IsSounding(looped));
    backend.Stop(looped);  // twice is harmless
    backend.Stop(987654);  // and so is an id it never gave
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SdlMixerBackendTest, AShortClipRunsOutByItself) {
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.IsOpen());
    const auto id = backend.Start({synth.Get("tap"), AudioGroup::Sound, 1.0f, 1.0f, false});
    ASSERT_TRUE(backend.IsSounding(id));
    // 60 ms of sound; the deadline only bounds a broken device thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (backend.IsSounding(id) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop can end for two reasons, and this check tells a finished clip from a missed
    // deadline.
    EXPECT_FALSE(backend.IsSounding(id));
}

TEST_F(SdlMixerBackendTest, DrivesVoicesAndTheMixerThroughTheAudioSystem) {
    auto owned = std::make_unique<SdlMixerBackend>();
    // Taken before ownership moves into the system, and used here only to check that the device
    // opened. The system is declared before the voices, so it is destroyed after them.
    SdlMixerBackend* backend = owned.get();
    ASSERT_TRUE(backend->IsOpen());
    engine::AudioSystem system(std::move(owned));
    engine::AudioVoice theme(system);
    theme.SetClip(synth.Get("theme"));
    theme.SetGroup(AudioGroup::Music);
    theme.SetLoop(true);
    theme.SetVolume(0.5f);
    theme.Play();
    engine::AudioVoice effects(system);
    effects.PlayOneShot(synth.Get("pop"));
    system.Update(1.0f / 60.0f);
    EXPECT_TRUE(theme.IsPlaying());
    EXPECT_TRUE(effects.IsPlaying());

    // At -80 the gain has to be exactly 0, not just very small, while the voice still counts as
    // playing.
    system.Mixer().SetFloat("music", -80.0f);
    EXPECT_TRUE(theme.IsPlaying());  // the theme keeps going, silenced by the mixer
    EXPECT_EQ(theme.EffectiveGain(), 0.0f);
    // A whole second passes for the voices in one call, with no real waiting, and that is enough
    // to finish the one-shot. The looping theme has to be stopped by hand.
    system.Update(1.0f);
    EXPECT_FALSE(effects.IsPlaying());
    theme.Stop();
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(SdlMixerBackendTest, MissingDriverFailsSoftly) {
    // Replaces the value from SetUp, and must come before the backend is built.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto owned = std::make_unique<SdlMixerBackend>();
    SdlMixerBackend* backend = owned.get();
    EXPECT_FALSE(backend->IsOpen());
    EXPECT_EQ(backend->DriverName(), "");
    EXPECT_TRUE(log->Contains("sounds are silent"));
    EXPECT_EQ(backend->Start({synth.Get("pop"), AudioGroup::Sound, 1.0f, 1.0f, false}), 0u);
    // Nothing to compare here: the call only has to be harmless without a device.
    backend->SetGroupGain(AudioGroup::Music, 0.0f);

    // The game goes on: voices keep time without a device.
    engine::AudioSystem system(std::move(owned));
    engine::AudioVoice voice(system);
    voice.SetClip(synth.Get("tap"));
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    // A tenth of a second outlasts the short clip, so a single update ends the voice even though
    // no sound was ever started.
    system.Update(0.1f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SdlMixerBackendTest, OnlyOneDeviceAtATime) {
    {
        SdlMixerBackend first;
        ASSERT_TRUE(first.IsOpen());
        {
            // Destroyed at the end of this inner block while the first backend is still in use,
            // which is what the playback after it relies on.
            SdlMixerBackend second;
            EXPECT_FALSE(second.IsOpen());
            EXPECT_TRUE(log->Contains("already open"));
        }
        // The refused one must not have closed the device under the first.
        const auto id = first.Start({synth.Get("tap"), AudioGroup::Sound, 1.0f, 1.0f, false});
        EXPECT_TRUE(first.IsSounding(id));
    }
    // The first backend is gone by now, so the device must be free to open again.
    SdlMixerBackend again;
    EXPECT_TRUE(again.IsOpen());
}
