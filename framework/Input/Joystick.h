#pragma once
// A floating virtual joystick over the pointer drags: the press point becomes the stick's centre and the
// drag its deflection.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "framework/Input/IInputProvider.h"

namespace orvane {

/// The stick's state and its three events. Positions and lengths are screen pixels. Main thread only.
class Joystick final : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::TypeList<engine::di::IInitializable>;
    static auto Inject() { return engine::di::Members(&Joystick::InputProvider); }

    /// Radius a view sets when it starts. Until then the stick uses this one, so deflections never divide by
    /// zero (about a thumb's reach on a phone).
    static constexpr float DefaultSize = 150.0f;

    /// Subscribes to the provider's drags.
    void Initialize() override { Enable(); }
    /// Subscribes to the provider's drags (again, when already subscribed: callers pair it with Disable()).
    void Enable();
    /// Ends a drag in progress (raising OnEnd once), then drops the subscriptions.
    void Disable();
    /// Ends the drag as if the pointer was released.
    void EndDrag();

    /// A drag began.
    engine::Subscription OnStart(std::function<void()> handler) {
        return onStart.Subscribe(std::move(handler));
    }
    /// Deflection of the drag: Direction × Distance ÷ Size, a vector of length 0 … 1.
    engine::Subscription OnDrag(std::function<void(glm::vec2)> handler) {
        return onDrag.Subscribe(std::move(handler));
    }
    /// The drag ended.
    engine::Subscription OnEnd(std::function<void()> handler) { return onEnd.Subscribe(std::move(handler)); }

    std::shared_ptr<IInputProvider> InputProvider;
    /// Radius of the stick (pixels, > 0); set by the view.
    float Size = DefaultSize;
    /// Dead zone (pixels); set by the view.
    float Threshold = 0.0f;
    /// Stick centre: the press point.
    glm::vec2 StartPosition{0.0f};
    /// Stick knob, at most Size from the centre.
    glm::vec2 Position{0.0f};

    /// |Position − StartPosition|.
    float Distance() const;
    /// Zero inside the dead zone, otherwise the unit vector from the centre to the knob.
    glm::vec2 Direction() const;
    bool IsDragging() const { return isDragging; }

private:
    void OnDragStart(const DragInfo& drag);
    void ProcessDrag(const DragInfo& drag);
    void OnDragEnd(const DragInfo& drag);

    engine::Event<> onStart;
    engine::Event<glm::vec2> onDrag;
    engine::Event<> onEnd;
    std::vector<engine::Subscription> subscriptions;
    bool isDragging = false;
};

}  // namespace orvane
