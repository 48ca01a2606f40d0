/*
 * Writes pointer and drag events to the log. Start subscribes one handler to each provider event,
 * and each handler checks its flags when the event arrives, so a flag changed later takes effect
 * without subscribing again.
 */
#include "framework/Input/detail/InputLogger.h"

#include "engine/base/Log.h"
#include "framework/Input/detail/VectorText.h"

namespace orvane {
namespace {

constexpr const char* prefix = "<color=green>Input:</color> ";

void LogPosition(const char* what, glm::vec2 position) {
    engine::Log::Info(std::string(prefix) + what + " at position: " + detail::VectorText(position));
}

void LogDrag(const char* what, const DragInfo& drag) {
    engine::Log::Info(std::string(prefix) + what + " event, info: " + drag.ToString());
}

}  // namespace

void InputLogger::Start() {
    // Without a provider nothing is subscribed and the component stays silent.
    if (!provider) return;
    // The returned subscription has to be kept, since the handler lasts only as long as it does.
    subscriptions.push_back(provider->OnTap([this](glm::vec2 p) {
        if (logTap) LogPosition("Tap", p);
    }));
    subscriptions.push_back(provider->OnPointerDown([this](glm::vec2 p) {
        if (logPointer) LogPosition("Pointer down", p);
    }));
    subscriptions.push_back(provider->OnPointerMove([this](glm::vec2 p) {
        // Moves need both flags: with logPointer on and logPointerMove off, presses and releases
        // are logged but moves are not.
        if (logPointer && logPointerMove) LogPosition("Pointer move", p);
    }));
    subscriptions.push_back(provider->OnPointerUp([this](glm::vec2 p) {
        if (logPointer) LogPosition("Pointer up", p);
    }));
    subscriptions.push_back(provider->OnDragStart([this](const DragInfo& d) {
        if (logDrag) LogDrag("Drag start", d);
    }));
    subscriptions.push_back(provider->OnDrag([this](const DragInfo& d) {
        if (logDrag && logDragMove) LogDrag("Drag", d);
    }));
    subscriptions.push_back(provider->OnDragEnd([this](const DragInfo& d) {
        if (logDrag) LogDrag("Drag end", d);
    }));
}

}  // namespace orvane
