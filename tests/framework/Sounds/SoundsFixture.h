/*
 * Owns the services the sound module needs and wires them together for a test. Members are built
 * in declaration order and several take earlier ones, so their order matters. A test calls Install
 * once, which binds the services, runs the module, starts collecting setting changes and normally
 * completes the container. Only then can the accessors resolve the module's objects, while the
 * helpers read what reached the mixer, the preferences and the audio backend.
 */
#pragma once
// The sound module installed into a container on a headless engine, with a recording audio backend,
// recording haptics and a preferences store in a temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/UiComponents.h"
#include "framework/Sounds/BindGameSounds.h"
#include "framework/Sounds/GameSounds.h"
#include "framework/Sounds/ISounds.h"
#include "framework/Sounds/IVibrations.h"
#include "framework/Sounds/SoundComponents.h"
#include "framework/Sounds/SoundModule.h"
#include "framework/Sounds/detail/SettingsChanged.h"
#include "framework/Sounds/detail/SoundsView.h"
#include "tests/support/TestSupport.h"

namespace sounds_test {

/// The game's facade as the gameplay module would derive it.
class TestGameSounds final : public corvela::GameSounds {};

class SoundsFixture : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    // Must stay declared before audio: MakeAudio fills it in while audio is initialized, and a
    // later declaration would reset it to null afterwards.
    engine::NullAudioBackend* backend = nullptr;
    std::shared_ptr<engine::AudioSystem> audio = MakeAudio();
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::shared_ptr<engine::Preferences> preferences =
        std::make_shared<engine::Preferences>(dir.Path() / "preferences.json");
    std::shared_ptr<engine::Resources> resources =
        std::make_shared<engine::Resources>(testing_support::ResourcesDir());
    engine::ComponentRegistry registry = MakeRegistry();
    // Built from the resources and the registry, so both have to be declared above it.
    std::shared_ptr<engine::Instantiator> instantiator =
        std::make_shared<engine::Instantiator>(*resources, registry);
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    engine::di::Container container;
    // Audio moves on with the engine's frames, by unscaled time, so tests pass time by stepping
    // the runner. Being declared after audio and engine, the subscription is destroyed before
    // them, and its callback can't run on a dead audio system.
    engine::Subscription audioFrames = engine.GetLoop().Add(
        engine::LoopPhase::Input, [this] { audio->Update(engine.GetTime().UnscaledDeltaTime()); }, -1000);
    std::vector<corvela::SettingsChanged> changes;

    /// Installs the module and the game's facade G and completes the container (which sets the switches
    /// up from the settings asset), unless `complete` is false.
    template <class G = TestGameSounds>
    void Install(bool complete = true) {
        container.BindInstance(audio);
        // Bound under the interface so that the module gets the recorder wherever it asks for
        // haptics, while tests keep the concrete type for reading requests.
        container.Bind<engine::IHaptics>().FromInstance(haptics);
        container.BindInstance(preferences);
        container.BindInstance(resources);
        container.BindInstance(instantiator);
        container.BindInstance(bus);
        corvela::SoundModule module;
        module.InjectMembers(container);
        module.InstallBindings();
        corvela::BindGameSounds<G>(container);
        // Subscribes before the container is completed, so a change published during completion
        // would be collected as well.
        bus->Subscribe<corvela::SettingsChanged>(
            [this](const corvela::SettingsChanged& s) { changes.push_back(s); });
        if (complete) container.Complete();
    }

    std::shared_ptr<corvela::ISounds> Sounds() { return container.Resolve<corvela::ISounds>(); }
    std::shared_ptr<corvela::IVibrations> Vibrations() { return container.Resolve<corvela::IVibrations>(); }
    std::shared_ptr<corvela::GameSounds> Game() { return container.Resolve<corvela::GameSounds>(); }
    std::shared_ptr<corvela::SoundsView> View() { return container.Resolve<corvela::SoundsView>(); }

    float Decibels(const char* parameter) const {
        // Starts at a value that is neither of the levels the tests expect, 0 and -80, so a
        // parameter that was not found can't pass for a real level.
        float value = 1.0f;
        EXPECT_TRUE(audio->Mixer().GetFloat(parameter, value)) << parameter;
        return value;
    }
    // The switches are stored under a "local:" prefix. The fallback text tells an absent entry
    // from one that is stored but empty.
    std::string Stored(const std::string& key) const { return preferences->Get("local:" + key, "<missing>"); }
    /// Clips started on the sound group, in order.
    std::vector<std::string> SoundsPlayed() const {
        std::vector<std::string> names;
        // The theme plays on the music group and is left out here, so starting it doesn't disturb
        // a list of expected sounds.
        for (const auto& play : backend->Plays())
            if (play.group == engine::AudioGroup::Sound) names.push_back(play.clip);
        return names;
    }

private:
    std::shared_ptr<engine::AudioSystem> MakeAudio() {
        auto recorder = std::make_unique<engine::NullAudioBackend>();
        // The pointer has to be taken before the next line moves the recorder away. The audio
        // system owns it from then on, so the pointer is good only as long as that system lives.
        backend = recorder.get();
        return std::make_shared<engine::AudioSystem>(std::move(recorder));
    }
    // Both sets are registered because test content names plain controls and sound components side
    // by side in one object.
    static engine::ComponentRegistry MakeRegistry() {
        engine::ComponentRegistry r;
        engine::RegisterUiComponents(r);
        corvela::RegisterSoundComponents(r);
        return r;
    }
};

}  // namespace sounds_test
