/*
 * Tests the sound module's behaviour behind its interfaces: stored switches, muting, one-shot
 * sounds, the theme, taps, haptics and the settings asset. Most tests install the module through
 * the fixture, call the sounds, vibrations or game facade, and then compare mixer levels, stored
 * text and recorded plays or requests. The switches need setting up before use, which the normal
 * installation does and one test leaves out on purpose. Sounds with a lifetime are checked by
 * running frames, since audio time moves only with them.
 */
#include <stdexcept>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/SettingsAs.h"
#include "framework/Sounds/Sounds.h"
#include "framework/Sounds/detail/SoundObject.h"
#include "framework/Sounds/detail/SoundSettings.h"
#include "framework/Sounds/detail/Vibrations.h"
#include "tests/framework/Sounds/SoundsFixture.h"

using engine::RecordingHaptics;
using sounds_test::SoundsFixture;

namespace {

constexpr float On = 0.0f;
// Mixer levels are in decibels: 0 leaves the signal as it is, and -80 is a factor of 10^(-80 / 20)
// = 0.0001.
constexpr float Off = -80.0f;

std::shared_ptr<const engine::AudioClip> Silence(float seconds, const std::string& name = "silence") {
    const int rate = 1000;
    // The length in samples is seconds times the rate, so half a second gives 500 zeros. The low
    // rate keeps the buffers small.
    return std::make_shared<engine::AudioClip>(name, rate, 1,
                                               std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f));
}

TEST_F(SoundsFixture, FirstRunWritesThePlatformDefaultsAndOpensTheMixer) {
    Install();
    // The preferences file is in a new temporary folder, so this text can only have been written
    // during installation.
    EXPECT_EQ(Stored("music"), "True");
    EXPECT_EQ(Stored("sound"), "True");
    EXPECT_EQ(Stored("vibrations"), "True");
    EXPECT_EQ(Decibels("music"), On);
    EXPECT_EQ(Decibels("sound"), On);
    EXPECT_TRUE(Sounds()->MusicEnabled());
    EXPECT_TRUE(Vibrations()->Enabled());
}

TEST_F(SoundsFixture, StoredSwitchesWinOverDefaultsAndSetTheMixerAtStartUp) {
    struct Case {
        const char* cover;
        const char* storedMusic;  // nullptr: no entry
        bool defaultMusic;
        bool music;
        float decibels;
        const char* storedAfter;
    };
    // An entry that can be read is left as it stands, so "fALSE" keeps its spelling. A missing or
    // damaged one is replaced by the default in use: "yes" with default on ends up as "True".
    const Case cases[] = {
        {"no entry, default on", nullptr, true, true, On, "True"},
        {"no entry, default off", nullptr, false, false, Off, "False"},
        {"stored off beats default on", "False", true, false, Off, "False"},
        {"stored on beats default off", "True", false, true, On, "True"},
        {"any letter case is read", "fALSE", true, false, Off, "fALSE"},
        {"a damaged entry falls back to the default", "yes", true, true, On, "True"},
    };
    Install();
    for (const Case& c : cases) {
        // This clears the sound entry too, so the sound switch takes its default of on in every
        // case.
        preferences->DeleteAll();
        if (c.storedMusic) preferences->Set("local:music", c.storedMusic);
        // This level is neither on nor off, so the level checked below must come from the set-up
        // and not from the case before.
        audio->Mixer().SetFloat("music", -40.0f);
        // The installed instance already has its switches set up, so each case starts a new one.
        // It shares the view and preferences through a small container, and has to be injected
        // before Initialize and ApplySettings use them.
        corvela::Sounds sounds;
        engine::di::Container local;
        local.BindInstance(View());
        local.BindInstance(preferences);
        local.Inject(sounds);
        sounds.Initialize();
        sounds.ApplySettings(c.defaultMusic, true);
        EXPECT_EQ(sounds.MusicEnabled(), c.music) << c.cover;
        EXPECT_EQ(Decibels("music"), c.decibels) << c.cover;
        EXPECT_EQ(Decibels("sound"), On) << c.cover;
        EXPECT_EQ(Stored("music"), c.storedAfter) << c.cover;
    }
    // The log gathers the output of the whole loop, so one look at the end is enough.
    EXPECT_TRUE(log->Contains("Failed to convert type bool to string")) << "the damaged entry is reported";
}

TEST_F(SoundsFixture, InstallingTheModuleDoesNotNeedTheGameToHaveSetTheSwitchesUp) {
    // These are the steps of the fixture's Install without binding the game's facade, which is the
    // step that gets the switches set up. The container must still complete without it.
    container.BindInstance(audio);
    container.Bind<engine::IHaptics>().FromInstance(haptics);
    container.BindInstance(preferences);
    container.BindInstance(resources);
    container.BindInstance(instantiator);
    container.BindInstance(bus);
    corvela::SoundModule module;
    module.InjectMembers(container);
    module.InstallBindings();
    container.Complete();
    EXPECT_THROW(Sounds()->MusicEnabled(), std::logic_error);
    // Setting a switch is refused just like reading one, so a caller can't store a choice before
    // the defaults are known.
    EXPECT_THROW(Sounds()->SetSoundsEnabled(false), std::logic_error);
    EXPECT_THROW(Vibrations()->Enabled(), std::logic_error);
    EXPECT_FALSE(preferences->Has("local:music")) << "nothing is written before the switches are set up";
    EXPECT_TRUE(bus->IsDeclared<corvela::SettingsChanged>());
}

TEST_F(SoundsFixture, SwitchingWritesThePreferenceAtOnceAndMovesOnlyItsGroup) {
    Install();
    auto sounds = Sounds();
    Game()->Play(container.Resolve<corvela::SoundSettings>()->music);
    sounds->SetMusicEnabled(false);
    EXPECT_EQ(Stored("music"), "False");
    EXPECT_EQ(Decibels("music"), Off);
    EXPECT_EQ(Decibels("sound"), On);
    EXPECT_TRUE(View()->AudioSource().IsPlaying()) << "the theme plays on, silenced by the mixer";
    // The comparison is exact: at the off level the gain is expected to be zero itself, not merely
    // the tiny factor that -80 decibels would give.
    EXPECT_EQ(View()->AudioSource().EffectiveGain(), 0.0f);

    sounds->SetSoundsEnabled(false);
    EXPECT_EQ(Stored("sound"), "False");
    EXPECT_EQ(Decibels("sound"), Off);
    // Music comes back while sound is still off, which shows that the switches don't share a
    // level.
    sounds->SetMusicEnabled(true);
    EXPECT_EQ(Stored("music"), "True");
    EXPECT_EQ(Decibels("music"), On);
}

TEST_F(SoundsFixture, UnmuteRestoresTheLevelsTheSwitchesAskForWhateverTheyWere) {
    Install();
    auto sounds = Sounds();
    struct Case {
        bool music;
        bool sound;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        const std::string cover =
            std::string("music ") + (c.music ? "on" : "off") + ", sound " + (c.sound ? "on" : "off");
        // Both switches are set in each round, so nothing carries over from the combination
        // before.
        sounds->SetMusicEnabled(c.music);
        sounds->SetSoundsEnabled(c.sound);
        sounds->Mute();
        sounds->Mute();  // a second mute must not forget what was on
        EXPECT_TRUE(sounds->IsMuted()) << cover;
        EXPECT_EQ(Decibels("music"), Off) << cover;
        EXPECT_EQ(Decibels("sound"), Off) << cover;
        EXPECT_EQ(sounds->MusicEnabled(), c.music) << cover << ": muting is not the player's choice";
        // Muting must leave the stored choices alone, or a restart while muted would come up with
        // everything switched off.
        EXPECT_EQ(Stored("music"), c.music ? "True" : "False") << cover;
        EXPECT_EQ(Stored("sound"), c.sound ? "True" : "False") << cover;

        sounds->Unmute();
        EXPECT_FALSE(sounds->IsMuted()) << cover;
        // With music off and sound on, muting puts both at -80, and unmuting gives music -80 and
        // sound 0. Opening both groups would bring back music that the player had turned off.
        EXPECT_EQ(Decibels("music"), c.music ? On : Off) << cover;
        EXPECT_EQ(Decibels("sound"), c.sound ? On : Off) << cover;
        EXPECT_EQ(sounds->MusicEnabled(), c.music) << cover;
        EXPECT_EQ(sounds->SoundsEnabled(), c.sound) << cover;
    }
}

TEST_F(SoundsFixture, NoSoundStartsWhileMutedOrSwitchedOffOrWithoutAClip) {
    Install();
    auto sounds = Sounds();
    auto clip = Silence(1.0f, "beep");
    // Sound is on and not muted here, so the missing clip is the only reason for nothing to start.
    sounds->PlaySound(nullptr, 1, 1, 0, -1);
    sounds->Mute();
    sounds->PlaySound(clip, 1, 1, 0, -1);
    sounds->Unmute();
    sounds->SetSoundsEnabled(false);
    sounds->PlaySound(clip, 1, 1, 0, -1);
    EXPECT_TRUE(SoundsPlayed().empty());
    // A refused sound must not even create its object under the view, which a silent play would
    // do.
    EXPECT_EQ(View()->GetTransform().ChildCount(), 0u);

    sounds->SetSoundsEnabled(true);
    // The same call now starts the clip, which shows that the refusals above came from the mute
    // and the switch and not from the arguments.
    sounds->PlaySound(clip, 1, 1, 0, -1);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"beep"});
}

TEST_F(SoundsFixture, ASoundIsCutOffAfterItsDurationAndItsObjectRemovesItself) {
    Install();
    struct Case {
        const char* cover;
        float clipSeconds;
        float delay;
        float duration;
        float expectedLife;  // seconds of frame time until the object is gone
    };
    // The expected life is the delay plus the shorter of duration and clip length, where a
    // negative duration means the whole clip. The last case gives 1.0 + min(0.5, 2.0) = 1.5
    // seconds.
    const Case cases[] = {
        {"cut off after half a second", 2.0f, 0.0f, 0.5f, 0.5f},
        {"a negative duration plays the whole clip", 1.0f, 0.0f, -1.0f, 1.0f},
        {"a duration past the clip's end plays the clip", 0.5f, 0.0f, 3.0f, 0.5f},
        {"the delay is not taken from the duration", 2.0f, 1.0f, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        backend->Clear();
        auto& sound = View()->Play(Silence(c.clipSeconds), 1.0f, 1.0f, c.delay, c.duration);
        // The sound's object removes itself during the run, so the test shares ownership to be
        // able to ask afterwards whether it was destroyed.
        auto object = engine::SharedFrom(sound.GetGameObject());
        EXPECT_EQ(&object->GetTransform().Parent()->GetGameObject(), &View()->GetGameObject()) << c.cover;
        const double start = runner.Now();
        // The frame limit turns a sound that never ends into a failed assertion instead of an
        // endless loop.
        ASSERT_TRUE(runner.RunUntil([&] { return object->IsDestroyed(); }, 600)) << c.cover;
        const double life = runner.Now() - start;
        // Starting, ending and removal happen on frame boundaries, so a few frames of slack are
        // allowed.
        EXPECT_NEAR(life, c.expectedLife, 3.0 * runner.FrameSeconds()) << c.cover;
        ASSERT_EQ(backend->Plays().size(), 1u) << c.cover << ": the clip started once its delay was over";
        // An explicit stop is required only where the duration cuts the clip short. With -1, or
        // with 3.0 for a clip of 0.5 seconds, the clip may simply run out.
        EXPECT_TRUE(backend->Plays()[0].stopped || c.duration < 0 || c.duration > c.clipSeconds) << c.cover;
    }
    EXPECT_EQ(audio->VoiceCount(), 1u) << "only the theme's source is left; every sound's voice is gone";
}

TEST_F(SoundsFixture, TapPlaysTheSettingsSoundUnlessOverriddenAndAddsTheTapHaptic) {
    Install();
    auto game = Game();
    auto settings = container.Resolve<corvela::SoundSettings>();
    // A missing clip would be skipped when played, so the test makes sure there is one before it
    // counts taps.
    ASSERT_TRUE(settings->tap.clip);
    const std::string tapClip = settings->tap.clip->Name();

    game->Tap();
    corvela::Audio pop;
    pop.clip = Silence(0.2f, "override");
    game->Tap(pop);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{tapClip, "override"}));
    ASSERT_EQ(haptics->Requests().size(), 2u);
    for (const auto& request : haptics->Requests()) {
        EXPECT_EQ(request.kind, RecordingHaptics::Kind::Preset);
        // Holds for both taps, so an overriding sound leaves the haptic from the settings in
        // place.
        EXPECT_EQ(request.preset, settings->tapVibro);
    }

    // Each switch silences only its own half of the tap.
    Vibrations()->SetEnabled(false);
    // The sounds go from 2 to 3 while the haptics stay at 2. The tap after the switches are
    // swapped does the reverse, leaving both at 3.
    game->Tap();
    EXPECT_EQ(SoundsPlayed().size(), 3u);
    EXPECT_EQ(haptics->Requests().size(), 2u);
    Vibrations()->SetEnabled(true);
    Sounds()->SetSoundsEnabled(false);
    game->Tap();
    EXPECT_EQ(SoundsPlayed().size(), 3u);
    EXPECT_EQ(haptics->Requests().size(), 3u);
}

TEST_F(SoundsFixture, EveryImpactKindReachesTheHapticsOnlyWhileVibrationsAreOn) {
    Install();
    auto game = Game();
    corvela::AdvancedVibration advanced;
    // Steps are in milliseconds and strengths run up to 255. The first gives 0.1 s at 255 / 255 =
    // 1.0. The second has strength 0, so it yields no point but still takes its 50 ms. The third
    // therefore starts at (100 + 50) / 1000 = 0.15 s, with 51 / 255 = 0.2 for 0.2 s.
    advanced.waveFormAsset.pattern = {100, 50, 200};
    advanced.waveFormAsset.amplitudes = {255, 0, 51};
    advanced.rumbleWaveFormAsset.pattern = {250};
    advanced.rumbleWaveFormAsset.lowFrequency = {0.5f};
    advanced.rumbleWaveFormAsset.highFrequency = {0.25f};
    auto playAll = [&] {
        game->Haptic(corvela::HapticType::Success);
        game->Haptic(corvela::Vibration{0.3f, 0.7f});
        corvela::ContinuousVibration held;
        held.intensity = 0.4f;
        held.sharpness = 0.2f;
        held.duration = 1.5f;
        game->Haptic(held);
        game->Haptic(advanced);
    };
    // The switched-off round comes first, while the recorder is still empty, so a single leaked
    // request would show.
    Vibrations()->SetEnabled(false);
    playAll();
    EXPECT_TRUE(haptics->Requests().empty());

    Vibrations()->SetEnabled(true);
    playAll();
    const auto& r = haptics->Requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].kind, RecordingHaptics::Kind::Preset);
    EXPECT_EQ(r[0].preset, engine::HapticPreset::Success);
    EXPECT_EQ(r[1].kind, RecordingHaptics::Kind::Transient);
    EXPECT_FLOAT_EQ(r[1].intensity, 0.3f);
    EXPECT_FLOAT_EQ(r[1].sharpness, 0.7f);
    EXPECT_EQ(r[2].kind, RecordingHaptics::Kind::Continuous);
    EXPECT_FLOAT_EQ(r[2].duration, 1.5f);
    ASSERT_EQ(r[3].kind, RecordingHaptics::Kind::Pattern);
    const auto& pattern = r[3].pattern;
    // The vibration above sets no fallback, so this is the default that goes along with a pattern.
    EXPECT_EQ(pattern.fallback, engine::HapticPreset::LightImpact);
    ASSERT_EQ(pattern.points.size(), 2u) << "the silent step is a pause";
    EXPECT_FLOAT_EQ(pattern.points[0].time, 0.0f);
    EXPECT_FLOAT_EQ(pattern.points[0].intensity, 1.0f);
    EXPECT_FLOAT_EQ(pattern.points[0].duration, 0.1f);
    EXPECT_FLOAT_EQ(pattern.points[1].time, 0.15f);
    EXPECT_FLOAT_EQ(pattern.points[1].intensity, 0.2f);
    EXPECT_FLOAT_EQ(pattern.points[1].duration, 0.2f);
    // The rumble has its own step list: 250 ms becomes 0.25 s, and its two strengths pass through
    // unscaled. These values have exact binary forms, so whole vectors can be compared.
    EXPECT_EQ(pattern.rumble.durations, std::vector<float>{0.25f});
    EXPECT_EQ(pattern.rumble.low, std::vector<float>{0.5f});
    EXPECT_EQ(pattern.rumble.high, std::vector<float>{0.25f});
}

TEST_F(SoundsFixture, ThemeReplacesTheOneBeforeAndLoopsOnTheMusicGroup) {
    Install();
    auto sounds = Sounds();
    sounds->PlayTheme(Silence(1.0f, "first"), 0.5f);
    sounds->PlayTheme(Silence(1.0f, "second"), 0.7f);
    const auto& plays = backend->Plays();
    // Two plays for two calls also shows that installing the module starts no theme by itself.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].stopped);
    EXPECT_EQ(plays[1].clip, "second");
    EXPECT_EQ(plays[1].group, engine::AudioGroup::Music);
    EXPECT_TRUE(plays[1].loop);
    // Volume belongs to the view's single source, so the second theme's value has replaced the 0.5
    // of the first.
    EXPECT_FLOAT_EQ(View()->AudioSource().Volume(), 0.7f);
    runner.RunFrames(120);
    EXPECT_TRUE(View()->AudioSource().IsPlaying()) << "a looping theme outlasts its clip";
}

TEST_F(SoundsFixture, TheSettingsAssetNamesSynthesizedClips) {
    auto settings = engine::LoadSettingsAs<corvela::SoundSettings>(*resources, "Settings/SoundSettings");
    ASSERT_TRUE(settings.music.clip);
    EXPECT_EQ(settings.music.clip->Name(), "theme");
    ASSERT_TRUE(settings.tap.clip);
    EXPECT_EQ(settings.tap.clip->Name(), "tap");
    EXPECT_LE(settings.tap.minPitch, settings.tap.maxPitch);
    // The pitch is asked for many times because a single value inside the range would say little
    // about the limits.
    for (int i = 0; i < 50; ++i) {
        const float pitch = settings.tap.Pitch();
        EXPECT_GE(pitch, settings.tap.minPitch);
        EXPECT_LE(pitch, settings.tap.maxPitch);
    }

    // Reads into settings that hold their defaults, so a short document needs to name only the
    // members under test.
    const auto read = [](const char* text) {
        corvela::SoundSettings read;
        engine::ReadContentDocument(nlohmann::ordered_json::parse(text), "Settings/SoundSettings", read);
        return read;
    };
    // Pairs a document with the place its error must point to: a clip name that doesn't exist, a
    // preset number and a preset name that aren't accepted, a refused member, and text where a
    // boolean belongs.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"tap": {"clip": "no-such-clip"}})", "/tap/clip"},
        {R"({"tapVibro": 10})", "/tapVibro"},
        {R"({"tapVibro": "Rumble"})", "/tapVibro"},
        {R"({"tap": {"pitch": 2}})", "/tap/pitch"},
        {R"({"androidDefaultSettings": {"musicEnabled": "yes"}})", "/androidDefaultSettings/musicEnabled"},
    };
    for (const auto& [json, path] : bad) {
        try {
            read(json);
            // Without this, a document that was wrongly accepted would pass unnoticed, as the
            // check on the path sits in the handler.
            ADD_FAILURE() << json << ": no error";
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.JsonPath(), path) << e.what();
        }
    }
    // A preset may be given by name in any letter case or by number, where 0 is Selection.
    EXPECT_EQ(read(R"({"tapVibro": "heavyimpact"})").tapVibro, engine::HapticPreset::HeavyImpact);
    EXPECT_EQ(read(R"({"tapVibro": 0})").tapVibro, engine::HapticPreset::Selection);
    // An explicit null is a valid way to have no clip, unlike an unknown name, which is an error.
    EXPECT_FALSE(read(R"({"tap": {"clip": null}})").tap.clip);
}

}  // namespace
