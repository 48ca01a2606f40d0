/*
 * Registers the logger and the joystick view twice each: with the component registry, which ties
 * field names to members, and with the injectors, which handle their dependencies.
 */
#include "framework/Input/InputComponents.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "framework/Input/InputLogger.h"
#include "framework/Input/JoystickView.h"

namespace orvane {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    // The field names are plain strings, independent of the C++ members. Renaming a member leaves
    // the name seen by content unchanged, while editing the string changes it.
    registry.Register<InputLogger>("InputLogger")
        .Field("logTap", &InputLogger::logTap)
        .Field("logPointer", &InputLogger::logPointer)
        .Field("logPointerMove", &InputLogger::logPointerMove)
        .Field("logDrag", &InputLogger::logDrag)
        .Field("logDragMove", &InputLogger::logDragMove);
    engine::di::ComponentInjectors::Register<InputLogger>();
    registry.Register<JoystickView>("JoystickView")
        .Field("size", &JoystickView::size)
        .Field("threshold", &JoystickView::threshold)
        .Field("isVisible", &JoystickView::isVisible)
        .Field("originMarker", &JoystickView::originMarker)
        .Field("span", &JoystickView::span)
        .Field("images", &JoystickView::images)
        .Field("spanCoef", &JoystickView::spanCoef);
    engine::di::ComponentInjectors::Register<JoystickView>();
}

}  // namespace orvane
