/*
 * Makes the sound module's components known to the engine in two passes. The first gives each type
 * its content name and the fields content may set; the second registers injectors for the types
 * that take services from the container. A new component that needs services therefore needs an
 * entry in both.
 */
#include "framework/Sounds/SoundComponents.h"

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include "engine/di/ComponentInjectors.h"
#include "framework/Sounds/detail/AdvancedVibrationButton.h"
#include "framework/Sounds/detail/ConfigurableVibrationButton.h"
#include "framework/Sounds/detail/ContinuousVibrationButton.h"
#include "framework/Sounds/detail/MusicSettingsToggle.h"
#include "framework/Sounds/detail/PresetVibrationButton.h"
#include "framework/Sounds/detail/SoundObject.h"
#include "framework/Sounds/detail/SoundSettingsToggle.h"
#include "framework/Sounds/detail/SoundsView.h"
#include "framework/Sounds/detail/TapSoundButton.h"
#include "framework/Sounds/detail/TapSoundToggle.h"
#include "framework/Sounds/detail/VibroSettingsToggle.h"

namespace corvela {
namespace {

// Shared by the tap sound components, whose overrideSound is read from a JSON value by a function
// instead of being bound by member pointer. T must have a member of that name, or the template
// fails to compile.
template <class T>
void OverrideSoundField(engine::ComponentType<T> type) {
    type.Field("overrideSound",
               [](T& component, const nlohmann::ordered_json& value, const engine::TemplateReferences&) {
                   engine::ContentValue(value, "").Read(component.overrideSound);
               });
}

}  // namespace

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    using engine::di::ComponentInjectors;
    // The strings are the names used by content, separate from the C++ identifiers: renaming a
    // class or member leaves them alone, while changing a string breaks content that uses it.
    registry.Register<SoundsView>("SoundsView").Field("soundPrefab", &SoundsView::soundPrefab);
    registry.Register<SoundObject>("SoundObject");
    // The three settings toggles bind the same base member, so one content field, "inverted",
    // works alike on each.
    registry.Register<MusicSettingsToggle>("MusicSettingsToggle")
        .Field("inverted", &SettingsToggle::inverted);
    registry.Register<SoundSettingsToggle>("SoundSettingsToggle")
        .Field("inverted", &SettingsToggle::inverted);
    registry.Register<VibroSettingsToggle>("VibroSettingsToggle")
        .Field("inverted", &SettingsToggle::inverted);
    OverrideSoundField(registry.Register<TapSoundButton>("TapSoundButton"));
    OverrideSoundField(registry.Register<TapSoundToggle>("TapSoundToggle"));
    registry.Register<PresetVibrationButton>("PresetVibrationButton")
        .Field("vibrationType", &PresetVibrationButton::vibrationType);
    registry.Register<AdvancedVibrationButton>("AdvancedVibrationButton")
        .Field("vibrationSetup", &AdvancedVibrationButton::vibrationSetup);
    registry.Register<ConfigurableVibrationButton>("ConfigurableVibrationButton")
        .Field("vibrationSetup", &ConfigurableVibrationButton::vibrationSetup);
    registry.Register<ContinuousVibrationButton>("ContinuousVibrationButton")
        .Field("vibrationSetup", &ContinuousVibrationButton::vibrationSetup);

    // SoundObject is registered above but has no entry here, so this function sets up no injection
    // for it.
    ComponentInjectors::Register<SoundsView>();
    ComponentInjectors::Register<MusicSettingsToggle>();
    ComponentInjectors::Register<SoundSettingsToggle>();
    ComponentInjectors::Register<VibroSettingsToggle>();
    ComponentInjectors::Register<TapSoundButton>();
    ComponentInjectors::Register<TapSoundToggle>();
    ComponentInjectors::Register<PresetVibrationButton>();
    ComponentInjectors::Register<AdvancedVibrationButton>();
    ComponentInjectors::Register<ConfigurableVibrationButton>();
    ComponentInjectors::Register<ContinuousVibrationButton>();
}

}  // namespace corvela
