#pragma once
// Makes the window framework's components known to content files (templates and scenes) and to the
// container's component injection.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/di/ComponentInjectors.h"
#include "engine/resources/ComponentRegistry.h"
#include "framework/Ui/Window.h"

namespace corvela {

/// Registers UiRoot, UiBackground, WindowButton, the faders, CloudsTransition and InfoPopUp
/// with their fields. Throws std::invalid_argument when a name is taken.
void RegisterUiContent(engine::ComponentRegistry& registry);

/// Registers window class T under `name` with the fields every window has ("showBackground"), and makes
/// it injectable when it declares Inject(). Returns the registration to add T's own fields to.
template <class T>
engine::ComponentType<T> RegisterWindow(engine::ComponentRegistry& registry, std::string name) {
    auto type = registry.Register<T>(std::move(name));
    type.Field("showBackground",
               [](T& window, const nlohmann::ordered_json& value, const engine::TemplateReferences&) {
                   window.SetShowBackground(engine::ContentValue(value, "").As<bool>());
               });
    if constexpr (engine::di::HasInject<T>) engine::di::ComponentInjectors::Register<T>();
    return type;
}

}  // namespace corvela
