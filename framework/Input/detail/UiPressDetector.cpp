#include "framework/Input/detail/UiPressDetector.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace orvane::detail {
namespace {

bool OverUi(glm::vec2 position) {
    auto* engine = engine::Engine::Current();
    if (engine == nullptr) return false;
    auto* events = engine::EventSystem::Find(*engine);
    return events != nullptr && events->IsActiveAndEnabled() && events->IsPointerOverUi(position);
}

}  // namespace

UiPressDetector::UiPressDetector(engine::InputSystem& system) : system(system) {
    subscription = system.OnBeforeEvent([this](const engine::RawInputEvent& event) { OnEvent(event); });
}

void UiPressDetector::OnEvent(const engine::RawInputEvent& event) {
    using engine::InputDevice;
    using engine::RawInputType;
    if (event.device == InputDevice::Mouse) {
        // Only the left button is the pointer's press; other buttons must not change the verdict mid-press.
        if (event.type == RawInputType::PointerDown && event.pointerId == engine::MouseLeftButton)
            system.SetPointerOverUi(OverUi(event.position));
        return;
    }
    if (event.device != InputDevice::Touchscreen) return;
    // The input system follows one primary finger, from its press to its release; other fingers must not
    // change the verdict mid-press.
    if (event.type == RawInputType::PointerDown && !primaryFinger) {
        primaryFinger = event.pointerId;
        system.SetPointerOverUi(OverUi(event.position));
    } else if (event.type == RawInputType::PointerUp && primaryFinger == event.pointerId) {
        primaryFinger.reset();
    }
}

}  // namespace orvane::detail
