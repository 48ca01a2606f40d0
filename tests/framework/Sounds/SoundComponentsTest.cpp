/*
 * Tests the components that connect buttons and toggles to sounds, vibrations and settings. A test
 * describes an object as JSON content, has its components injected from the fixture's container,
 * and steps a frame to start them. It then works the control as a player would and reads the
 * result from the fixture's recorders: published changes, stored preferences, started clips and
 * haptic requests. The module is installed before each test, since injection draws on its
 * bindings.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/Sounds/detail/SettingsToggle.h"
#include "tests/framework/Sounds/SoundsFixture.h"

using corvela::SettingsType;
using engine::RecordingHaptics;

namespace {

/// Scene components made from content, injected from the fixture's container and started.
class SoundComponents : public sounds_test::SoundsFixture {
protected:
    // The fixture's engine is a base class member, so it is already built when this initializer
    // runs.
    engine::Scene& scene = engine.GetScenes().CreateScene("Ui");

    void SetUp() override { Install(); }

    engine::GameObject& Make(const nlohmann::ordered_json& node) {
        engine::InstantiateDesc desc;
        desc.scene = &scene;
        // Content creation knows nothing of the container, so this hook gives the components their
        // dependencies. It has to happen before the frame step below, as that is when they start.
        desc.hook = [this](engine::GameObject& object) {
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, container);
        };
        auto object = instantiator->InstantiateJson(node, desc, "test");
        runner.Step();  // Start
        return *object;
    }

    // The type name doubles as the object's name. The Toggle goes on the same object because the
    // settings component looks for its control there.
    engine::GameObject& MakeToggle(const std::string& type, bool inverted) {
        return Make({{"name", type},
                     {"components", nlohmann::ordered_json::array(
                                        {{{"type", "Toggle"}}, {{"type", type}, {"inverted", inverted}}})}});
    }

    bool Switch(SettingsType type) {
        switch (type) {
            case SettingsType::Music:
                return Sounds()->MusicEnabled();
            case SettingsType::Sound:
                return Sounds()->SoundsEnabled();
            case SettingsType::Vibration:
                return Vibrations()->Enabled();
        }
        // Reached only for a value outside the three enumerators; it keeps every path returning a
        // value.
        return false;
    }
};

TEST_F(SoundComponents, TogglesShowTheirSwitchAndFlipItThenAnnounceTheChange) {
    struct Case {
        const char* type;
        SettingsType settings;
        bool inverted;
    };
    // An inverted toggle shows the opposite of its switch: with music on it starts unticked, and
    // ticking it turns music off. A plain one starts ticked, and unticking it turns music off.
    const Case cases[] = {
        {"MusicSettingsToggle", SettingsType::Music, true},
        {"MusicSettingsToggle", SettingsType::Music, false},
        {"SoundSettingsToggle", SettingsType::Sound, true},
        {"SoundSettingsToggle", SettingsType::Sound, false},
        {"VibroSettingsToggle", SettingsType::Vibration, true},
        {"VibroSettingsToggle", SettingsType::Vibration, false},
    };
    for (const Case& c : cases) {
        const std::string cover = std::string(c.type) + (c.inverted ? " inverted" : " plain");
        // The cases share one installed module, so changes left by the case before must go, or the
        // counts below would be too high.
        changes.clear();
        ASSERT_TRUE(Switch(c.settings)) << cover << ": every switch starts on";
        auto& object = MakeToggle(c.type, c.inverted);
        auto* toggle = object.GetComponent<engine::Toggle>();
        EXPECT_EQ(toggle->IsOn(), !c.inverted) << cover << ": shown at start";
        EXPECT_TRUE(changes.empty()) << cover << ": showing the state fires nothing";

        toggle->SetIsOn(!toggle->IsOn());  // the player flips it: the switch goes off
        EXPECT_FALSE(Switch(c.settings)) << cover;
        ASSERT_EQ(changes.size(), 1u) << cover;
        EXPECT_EQ(changes[0].type, c.settings) << cover;
        EXPECT_FALSE(changes[0].state) << cover;

        // The second flip checks the way back and also leaves the switch on, which the next case
        // asserts as its starting point.
        toggle->SetIsOn(!toggle->IsOn());
        EXPECT_TRUE(Switch(c.settings)) << cover;
        ASSERT_EQ(changes.size(), 2u) << cover;
        EXPECT_TRUE(changes[1].state) << cover;
        // Removes this case's object before the next one is made, so no earlier settings toggle is
        // left listening to the same switch.
        engine::Object::DestroyImmediate(object);
    }
    EXPECT_EQ(Stored("music"), "True");
    EXPECT_EQ(Stored("vibrations"), "True");
}

TEST_F(SoundComponents, TapComponentsPlayTheTapOnTheirControl) {
    auto& button =
        Make({{"name", "Play"},
              {"components",
               nlohmann::ordered_json::array({{{"type", "Button"}}, {{"type", "TapSoundButton"}}})}});
    // The override names its own clip, which replaces the clip from the settings for this button
    // alone.
    auto& withOverride = Make(
        {{"name", "Close"},
         {"components",
          nlohmann::ordered_json::array(
              {{{"type", "Button"}}, {{"type", "TapSoundButton"}, {"overrideSound", {{"clip", "pop"}}}}})}});
    auto& toggle =
        Make({{"name", "Option"},
              {"components",
               nlohmann::ordered_json::array({{{"type", "Toggle"}}, {{"type", "TapSoundToggle"}}})}});
    const std::string tapClip = container.Resolve<corvela::SoundSettings>()->tap.clip->Name();

    engine::PointerEventData click;
    button.GetComponent<engine::Button>()->OnPointerClick(click);
    withOverride.GetComponent<engine::Button>()->OnPointerClick(click);
    // Both directions count as a tap, so switching on and then off accounts for the last two clips
    // in the expected list.
    toggle.GetComponent<engine::Toggle>()->SetIsOn(true);
    toggle.GetComponent<engine::Toggle>()->SetIsOn(false);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{tapClip, "pop", tapClip, tapClip}));
    // Two button clicks and two toggle changes make four, so the button with its own sound still
    // gives the haptic.
    EXPECT_EQ(haptics->Requests().size(), 4u);
}

TEST_F(SoundComponents, VibrationButtonsPlayTheirSetupOnClick) {
    // The content gives the preset as a number; 6 is expected to arrive as HeavyImpact.
    auto& preset =
        Make({{"name", "Preset"},
              {"components",
               nlohmann::ordered_json::array(
                   {{{"type", "Button"}}, {{"type", "PresetVibrationButton"}, {"vibrationType", 6}}})}});
    auto& held =
        Make({{"name", "Held"},
              {"components",
               nlohmann::ordered_json::array(
                   {{{"type", "Button"}},
                    {{"type", "ContinuousVibrationButton"},
                     {"vibrationSetup", {{"intensity", 0.5}, {"sharpness", 0.25}, {"duration", 2}}}}})}});
    auto& advanced = Make(
        {{"name", "Advanced"},
         {"components",
          nlohmann::ordered_json::array(
              {{{"type", "Button"}},
               {{"type", "AdvancedVibrationButton"},
                {"vibrationSetup", {{"waveFormAsset", {{"pattern", {40}}, {"amplitudes", {255}}}}}}}})}});
    engine::PointerEventData click;
    // Clicking in this order fixes the indices below: 0 is the preset, 1 the continuous vibration
    // and 2 the pattern.
    for (auto* object : {&preset, &held, &advanced})
        object->GetComponent<engine::Button>()->OnPointerClick(click);
    const auto& r = haptics->Requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].preset, engine::HapticPreset::HeavyImpact);
    EXPECT_EQ(r[1].kind, RecordingHaptics::Kind::Continuous);
    EXPECT_FLOAT_EQ(r[1].duration, 2.0f);
    ASSERT_EQ(r[2].kind, RecordingHaptics::Kind::Pattern);
    ASSERT_EQ(r[2].pattern.points.size(), 1u);
    // Content gives pattern steps in milliseconds and the haptics take seconds, so 40 becomes 40 /
    // 1000 = 0.04.
    EXPECT_FLOAT_EQ(r[2].pattern.points[0].duration, 0.04f);
}

TEST_F(SoundComponents, AComponentWithoutItsControlSaysSoWhenItWakes) {
    // The object is created without its Toggle on purpose. Creation is expected to go through,
    // with the problem told in the log and not by an exception.
    Make({{"name", "Lonely"},
          {"components", nlohmann::ordered_json::array({{{"type", "MusicSettingsToggle"}}})}});
    EXPECT_TRUE(log->Contains("needs a Toggle on the same object"));
}

}  // namespace
