#pragma once
// The shared UI components as content types of window templates.
namespace engine {
class ComponentRegistry;
}

namespace corvela {

/// Registers NotificationIcon, SafeAreaScaler, SlideOutRectangle, AnimatedValue and OneClickButton (with
/// every Button field) and their fields.
void RegisterUiSharedContent(engine::ComponentRegistry& registry);

}  // namespace corvela
