/*
 * Tests AudioSource as a component inside a running engine: a source finds the AudioService of its
 * engine, the service drives playback from the frame loop, and a null backend records what would
 * have been heard. The headless runner moves time in fixed steps, so the tests can tell in which
 * frame a sound starts or ends. They also cover loading sources from JSON content, stopping with
 * the owning object, and sources that have no service or outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestSupport.h"

using engine::AudioGroup;
using engine::AudioService;
using engine::AudioSource;
using engine::GameObject;
using engine::LoopPhase;
using engine::NullAudioBackend;

namespace {

// Seconds per frame. Expected start and end times below are rounded up to multiples of this step.
constexpr double kFrame = 0.05;

// Forwards to a NullAudioBackend and notes the frame phase every playback started in.
class PhaseNotingBackend final : public engine::IAudioBackend {
public:
    // Keeps a reference, so the engine must outlive the backend.
    explicit PhaseNotingBackend(engine::Engine& engine) : engine(engine) {}
    bool IsOpen() const override { return true; }
    engine::PlaybackId Start(const engine::PlaybackRequest& request) override {
        // The phase is asked for only inside a frame; a start made directly from test code is
        // noted as "outside".
        phases.push_back(engine.InFrame() ? engine::LoopPhaseName(engine.CurrentPhase()) : "outside");
        return inner.Start(request);
    }
    void Stop(engine::PlaybackId id) override { inner.Stop(id); }
    void SetVolume(engine::PlaybackId id, float volume) override { inner.SetVolume(id, volume); }
    void SetGroupGain(AudioGroup group, float gain) override { inner.SetGroupGain(group, gain); }

    engine::Engine& engine;
    NullAudioBackend inner;
    std::vector<std::string> phases;
};

// Member order matters: destruction runs in reverse, so the objects go first, then the service,
// then the runner and the engine, and the log capture last. The service owns the backend; the raw
// `backend` pointer is only for inspection and dangles once the service is reset or replaced.
class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        auto owned = std::make_unique<NullAudioBackend>();
        // Taken before the move below, after which `owned` is empty.
        backend = owned.get();
        service = AudioService::Install(engine, {.backend = std::move(owned)});
    }

    // The returned reference stays valid because `objects` keeps the game object alive. Setting an
    // unknown clip name throws out of here.
    AudioSource& NewSource(const char* clip, const char* name = "Speaker") {
        auto object = GameObject::Create(name);
        objects.push_back(object);
        auto& source = object->AddComponent<AudioSource>();
        source.SetClip(clip);
        return source;
    }

    // Frames needed for `seconds` of sound to pass.
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }

    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, kFrame};
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioService> service;
    std::vector<std::shared_ptr<GameObject>> objects;
};

}  // namespace

TEST_F(AudioSourceTest, PlaysThroughTheNullBackendUntilTheClipHasPassed) {
    AudioSource& source = NewSource("pop");
    source.SetVolume(0.6f);
    source.SetPitch(1.25f);
    source.Play();

    ASSERT_EQ(backend->Plays().size(), 1u);
    const auto& play = backend->Plays()[0];
    EXPECT_EQ(play.clip, "pop");
    EXPECT_EQ(play.group, AudioGroup::Sound);
    EXPECT_FLOAT_EQ(play.volume, 0.6f);
    EXPECT_FLOAT_EQ(play.pitch, 1.25f);
    EXPECT_FALSE(play.loop);

    // A higher pitch plays the clip faster, so at 1.25 it is over after its length divided by
    // 1.25.
    const float heard = service->Clip("pop")->Length() / 1.25f;
    // One frame short of the end the source must still be playing; the single step after that must
    // finish it.
    runner.RunFrames(FramesFor(heard) - 1);
    EXPECT_TRUE(source.IsPlaying());
    runner.Step();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(service->System().PlayingCount(), 0u);
    EXPECT_FALSE(service->Clip("pop")->IsRendered()) << "silent output never needs the samples";
}

TEST_F(AudioSourceTest, StopsWithItsObject) {
    struct Case {
        const char* name;
        void (*end)(AudioSource&);
    };
    // Lambdas without captures convert to plain function pointers, so each way of ending a sound
    // fits in the table.
    const Case cases[] = {
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
        {"parent deactivated", [](AudioSource& s) { s.GetGameObject().Parent()->SetActive(false); }},
        {"object destroyed", [](AudioSource& s) { engine::Object::Destroy(s.GetGameObject()); }},
        {"component destroyed", [](AudioSource& s) { engine::Object::Destroy(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend is shared by the cases. Forgetting earlier playbacks makes index 0 the one
        // started in this case.
        backend->Clear();
        auto parent = GameObject::Create("Parent");
        // The source sits on a child so that one case can switch off the parent instead of the
        // object itself.
        auto child = GameObject::Create("Theme", parent->GetTransform());
        auto& source = child->AddComponent<AudioSource>();
        source.SetClip("theme");
        // A looping clip never runs out by itself, so a stop can only come from the case's action.
        source.SetLoop(true);
        source.Play();
        runner.Step();
        ASSERT_TRUE(source.IsPlaying());

        c.end(source);
        runner.Step();  // destruction takes effect at the end of the frame
        ASSERT_EQ(backend->Plays().size(), 1u);
        EXPECT_TRUE(backend->Plays()[0].stopped);
        EXPECT_EQ(service->System().PlayingCount(), 0u);
        engine::Object::DestroyImmediate(*parent);
    }
}

TEST_F(AudioSourceTest, MixerGroupLevelsApplyToTheSourcesOfTheirGroup) {
    AudioSource& effect = NewSource("tap", "Effect");
    AudioSource& music = NewSource("theme", "Music");
    music.SetGroup(AudioGroup::Music);
    music.SetVolume(0.5f);

    // Neither source is playing yet: gains follow the mixer even without a playback.
    ASSERT_TRUE(service->Mixer().SetFloat("music", -80.0f));
    EXPECT_EQ(backend->GroupGain(AudioGroup::Music), 0.0f);
    EXPECT_EQ(music.EffectiveGain(), 0.0f);
    EXPECT_EQ(effect.EffectiveGain(), 1.0f);

    ASSERT_TRUE(service->Mixer().SetFloat("music", -6.0f));
    const float gain = engine::AudioMixer::DecibelsToLinear(-6.0f);
    EXPECT_FLOAT_EQ(backend->GroupGain(AudioGroup::Music), gain);
    // The source's own volume multiplies the group level: 0.5 × 0.501187 is about 0.2506.
    EXPECT_FLOAT_EQ(music.EffectiveGain(), 0.5f * gain);

    music.Play();  // the group travels with the playback so the device applies the group's level
    ASSERT_EQ(backend->Plays().size(), 1u);
    EXPECT_EQ(backend->Plays()[0].group, AudioGroup::Music);
    music.SetVolume(0.25f);  // the volume of a playing source changes at once
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0.25f);
}

TEST_F(AudioSourceTest, AdvancesOnUnscaledTimeAtTheStartOfTheFrame) {
    // A second engine with its own service runs next to the fixture's, which also shows that Of
    // keeps the two apart.
    engine::Engine other;
    engine::HeadlessRunner otherRunner{other, kFrame};
    auto owned = std::make_unique<PhaseNotingBackend>(other);
    PhaseNotingBackend* noting = owned.get();
    auto otherService = AudioService::Install(other, {.backend = std::move(owned)});
    ASSERT_EQ(AudioService::Of(other), otherService.get());
    ASSERT_EQ(AudioService::Of(engine), service.get());

    // Creating the object in a scene of `other` ties its source to that engine's service, not to
    // the fixture's.
    auto object = GameObject::Create("Delayed", other.GetScenes().CreateScene("Other"));
    auto& source = object->AddComponent<AudioSource>();
    source.SetClip("pop");
    other.GetTime().SetTimeScale(0.0f);  // sound does not stop for a paused game
    source.PlayDelayed(0.12f);
    EXPECT_TRUE(source.IsPlaying());
    // Two frames reach 0.10 s, short of the 0.12 s delay. The third reaches 0.15 s and starts the
    // sound.
    otherRunner.RunFrames(2);
    EXPECT_TRUE(noting->phases.empty());
    otherRunner.Step();
    EXPECT_EQ(noting->phases, std::vector<std::string>{"Input"});

    const float length = otherService->Clip("pop")->Length();
    otherRunner.RunUntil([&] { return !source.IsPlaying(); }, 1000);
    EXPECT_FALSE(source.IsPlaying());
    // The part of the frame after the delay counts as heard, so the end is expected at 0.12 s plus
    // the clip length, late by at most one frame. The 1e-6 absorbs rounding.
    EXPECT_NEAR(other.GetTime().UnscaledTime(), 0.12 + length, kFrame + 1e-6);
    EXPECT_EQ(other.GetTime().ScaledTime(), 0.0);
    // One callback serves the whole service; sources do not add their own.
    EXPECT_EQ(other.GetLoop().CallbackCount(AudioService::Phase), 1u);
}

TEST_F(AudioSourceTest, PlaysOnAwakeFromContentWithEveryField) {
    engine::ComponentRegistry registry;
    // The audio component types must be registered before the instantiator meets "AudioSource" in
    // the JSON.
    engine::RegisterAudioComponents(registry);
    engine::Resources resources(testing_support::ResourcesDir());
    engine::Instantiator instantiator(resources, registry);
    const auto json = nlohmann::ordered_json::parse(R"({
        "name": "Radio",
        "components": [{"type": "AudioSource", "clip": "tap", "group": "music", "volume": 0.5, "pitch": 1.5,
                        "loop": true, "playOnAwake": true, "delay": 0.2}]
    })");
    auto radio = instantiator.InstantiateJson(json);
    auto* source = radio->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Instantiating was enough to start it, since "playOnAwake" is set; no Play call is made here.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(backend->Plays().empty());  // still waiting for its delay

    // As a float 0.2 is slightly above 0.2, so FramesFor rounds 4.00000006 up to 5 frames, or 0.25
    // s, which is past the delay.
    runner.RunFrames(FramesFor(0.2f));
    ASSERT_EQ(backend->Plays().size(), 1u);
    const auto& play = backend->Plays()[0];
    EXPECT_EQ(play.clip, "tap");
    EXPECT_EQ(play.group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_TRUE(play.loop);
    // Three clip lengths of time at pitch 1.5 cover 4.5 passes, so a clip that did not loop would
    // be long over.
    runner.RunFrames(FramesFor(3.0f * service->Clip("tap")->Length()));
    EXPECT_TRUE(source->IsPlaying());  // looping
}

TEST_F(AudioSourceTest, RejectsUnknownClipsAndGroupsInContent) {
    engine::ComponentRegistry registry;
    engine::RegisterAudioComponents(registry);
    engine::Resources resources(testing_support::ResourcesDir());
    engine::Instantiator instantiator(resources, registry);
    struct Case {
        const char* component;
        const char* path;
        const char* fragment;
    };
    // Each entry pairs a component holding one bad field with the JSON path the error must name
    // and a word its message must contain.
    const Case cases[] = {
        {R"({"type": "AudioSource", "clip": "boom"})", "/components/0/clip", "boom"},
        {R"({"type": "AudioSource", "group": "voice"})", "/components/0/group", "voice"},
        {R"({"type": "AudioSource", "volume": "loud"})", "/components/0/volume", "number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Wraps the component as the first array element, hence the "/components/0" prefix in the
        // expected paths.
        auto json = nlohmann::ordered_json::parse(std::string(R"({"components": [)") + c.component + "]}");
        try {
            instantiator.InstantiateJson(json);
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.JsonPath(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // Set from code, the same unknown clip raises invalid_argument, as there is no JSON position
    // to report.
    EXPECT_THROW(NewSource("boom"), std::invalid_argument);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopWithIt) {
    AudioSource& source = NewSource("theme");
    source.SetLoop(true);
    source.SetVolume(0.8f);
    source.Play();
    source.PlayOneShot("pop", 0.5f);
    ASSERT_EQ(backend->PlayedClips(), (std::vector<std::string>{"theme", "pop"}));
    // A one-shot's volume is scaled by the source's: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(backend->Plays()[1].volume, 0.4f);

    runner.RunFrames(FramesFor(service->Clip("pop")->Length()));
    EXPECT_TRUE(source.IsPlaying());  // the theme goes on after the one-shot ends
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THROW(source.PlayOneShot("boom"), std::invalid_argument);
}

TEST_F(AudioSourceTest, WithoutAServiceNothingPlaysAndTheLogSaysWhyOnce) {
    AudioSource& source = NewSource("pop", "Mute");
    // Destroys the service and with it the backend, so `backend` must not be used in the rest of
    // this test.
    service.reset();
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.EffectiveGain(), 0.0f);
    int warnings = 0;
    for (const auto& text : log->Texts(engine::LogLevel::Warning)) {
        // Only the matching warnings are counted: two Play calls without a service must log the
        // reason once.
        if (text.find("has no AudioService") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);

    // A service installed later is found by the same source.
    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* later = owned.get();
    service = AudioService::Install(engine, {.backend = std::move(owned)});
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(later->PlayedClips(), std::vector<std::string>{"pop"});
}

TEST_F(AudioSourceTest, ASourceOutlivingItsServiceGoesQuietSafely) {
    AudioSource& source = NewSource("theme");
    source.SetLoop(true);
    source.Play();
    // The service goes while a looping sound is playing. Later calls on the source, and a further
    // frame, must do no harm.
    service.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.SetVolume(0.3f);
    source.Stop();
    runner.Step();
    // Require throws when the engine has no service, where Of returns null.
    EXPECT_THROW(AudioService::Require(engine, "the test"), std::logic_error);
}

TEST_F(AudioSourceTest, OneServicePerEngine) {
    // The refused second install must leave the first service in place, as the next check shows.
    EXPECT_THROW(AudioService::Install(engine), std::logic_error);
    EXPECT_EQ(AudioService::Of(engine), service.get());
    // Compared as a difference, so callbacks others may have in this phase do not matter.
    const auto callbacks = engine.GetLoop().CallbackCount(AudioService::Phase);
    service.reset();
    EXPECT_EQ(AudioService::Of(engine), nullptr);
    EXPECT_EQ(engine.GetLoop().CallbackCount(AudioService::Phase), callbacks - 1);
}
