/*
 * Binds the shared UI components to the type and field names that window templates use in their
 * JSON. Plain members are registered by member pointer, while enums and the ease go through a
 * lambda that first turns a string into the value.
 */
#include "framework/Ui.Shared/UiSharedContent.h"

#include <stdexcept>
#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "framework/Ui.Shared/AnimatedValue.h"
#include "framework/Ui.Shared/NotificationIcon.h"
#include "framework/Ui.Shared/OneClickButton.h"
#include "framework/Ui.Shared/SafeAreaScaler.h"
#include "framework/Ui.Shared/SlideOutRectangle.h"

namespace corvela {

namespace {

using Json = nlohmann::ordered_json;

// The match is exact and case-sensitive: "iphonex" throws std::invalid_argument, so a typo in the
// content is reported and does not quietly become None.
SimDevice SimDeviceFromJson(const Json& value) {
    const auto text = engine::ContentValue(value, "").As<std::string>();
    if (text == "None") return SimDevice::None;
    if (text == "IPhoneX") return SimDevice::IPhoneX;
    throw std::invalid_argument("a simulated device is \"None\" or \"IPhoneX\", not \"" + text + "\"");
}

// As strict as the device names: "left" throws, and the message quotes the rejected text next to
// the accepted ones.
SlidingDirection DirectionFromJson(const Json& value) {
    const auto text = engine::ContentValue(value, "").As<std::string>();
    if (text == "Upside") return SlidingDirection::Upside;
    if (text == "Downside") return SlidingDirection::Downside;
    if (text == "Left") return SlidingDirection::Left;
    if (text == "Right") return SlidingDirection::Right;
    throw std::invalid_argument(
        "a sliding direction is \"Upside\", \"Downside\", \"Left\" or \"Right\", not \"" + text + "\"");
}

}  // namespace

// The strings here are what templates refer to, so renaming one means changing the content that
// uses it; the C++ member behind a field can be renamed freely.
void RegisterUiSharedContent(engine::ComponentRegistry& registry) {
    registry.Register<NotificationIcon>("NotificationIcon");
    registry.Register<SafeAreaScaler>("SafeAreaScaler")
        .Field("simulateDevice",
               [](SafeAreaScaler& scaler, const Json& value, const engine::TemplateReferences&) {
                   // The conversion runs before the assignment, so a rejected string leaves the
                   // field as it was.
                   scaler.simulateDevice = SimDeviceFromJson(value);
               });
    registry.Register<SlideOutRectangle>("SlideOutRectangle")
        .Field("slidingBody", &SlideOutRectangle::slidingBody)
        .Field("slidingDirection",
               [](SlideOutRectangle& slide, const Json& value, const engine::TemplateReferences&) {
                   slide.slidingDirection = DirectionFromJson(value);
               })
        .Field("isActiveAtStartup", &SlideOutRectangle::isActiveAtStartup)
        .Field("defaultSlidingDuration", &SlideOutRectangle::defaultSlidingDuration)
        .Field("defaultToggleDuration", &SlideOutRectangle::defaultToggleDuration)
        .Field("normalizedSlidingPart", &SlideOutRectangle::normalizedSlidingPart)
        .Field("additionalSlideValue", &SlideOutRectangle::additionalSlideValue)
        .Field("slidingEaseType", [](SlideOutRectangle& slide, const Json& value,
                                     const engine::TemplateReferences&) {
            // engine::EaseFromName decides which ease names are accepted; no list is kept here.
            slide.slidingEaseType = engine::EaseFromName(engine::ContentValue(value, "").As<std::string>());
        });
    registry.Register<AnimatedValue>("AnimatedValue")
        .Field("text", &AnimatedValue::text)
        .Field("speed", &AnimatedValue::speed);
    // The factory adds a OneClickButton but returns it as engine::Button&, so the shared Button
    // fields can be applied to the derived type.
    engine::RegisterButtonVariant(
        registry, "OneClickButton",
        [](engine::GameObject& object) -> engine::Button& { return object.AddComponent<OneClickButton>(); });
}

}  // namespace corvela
