#pragma once
// The player's second way of waking a sleeper: press on an applicable, drag it over a sleeper, let go.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/physics/LayerMask.h"
#include "framework/Input/IInputProvider.h"
#include "game/Gameplay/PickableView.h"

namespace game {

/// Next to a PickableView, over the pointer input: a drag that starts on the view's colliders (layers
/// `pressMask`) lifts it and carries it under the pointer (on the horizontal plane of its start); the
/// release hands it to the nearest character within `deliverRadius` of the pointer's ground point, or
/// sends it back. When its respawnable asks for a respawn after a delivery, this puts it back
/// `respawnDelay` seconds later. Main thread only.
class DragToDeliver final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(engine::di::Optional(&DragToDeliver::inputProvider)); }

    /// Set in content.
    PickableView* view = nullptr;
    engine::LayerMask pressMask = 0;
    /// World height the carried object rises to.
    float riseHeight = 1.2f;
    /// World units around the release point a character may stand in.
    float deliverRadius = 1.0f;
    /// Scaled seconds from the end of a delivery until the object is back.
    float respawnDelay = 0.5f;

    /// True between a press on the view and its release.
    bool IsCarrying() const { return carrying; }
    /// Completed deliveries.
    int Deliveries() const { return deliveries; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDragStart(const orvane::DragInfo& drag);
    void OnDrag(const orvane::DragInfo& drag);
    void OnDragEnd(const orvane::DragInfo& drag);
    /// Where the pointer's ray meets the carrying plane; false when it does not.
    bool GroundPoint(glm::vec2 screen, glm::vec3& point) const;
    engine::Routine RespawnLater();

    std::shared_ptr<orvane::IInputProvider> inputProvider;
    bool carrying = false;
    float planeHeight = 0.0f;
    int deliveries = 0;
    engine::Subscription dragStart, dragMove, dragEnd, respawnNeeded;
};

}  // namespace game
