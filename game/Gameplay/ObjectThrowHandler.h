#pragma once
// The player's action: press on the waiting pickable, flick, release to throw it.
#include <memory>
#include <random>

#include <glm/glm.hpp>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Input/IInputProvider.h"
#include "game/Gameplay/ObjectThrowHandlerSettings.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/ScreenDpi.h"

namespace game {

/// One in the game scene. A press casts a ray from the main camera against the throwable layers; the
/// release turns the drag (pixels, scaled by the screen density) and its duration into a force in camera
/// space, clamped by the settings, applied once at (almost) the centre of mass. Main thread only.
class ObjectThrowHandler final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&ObjectThrowHandler::inputProvider),
                                   &ObjectThrowHandler::settings,
                                   engine::di::Optional(&ObjectThrowHandler::screenDpi));
    }

    /// Pixels-to-force factor: dots per inch ÷ 100, or 2.13 when the screen reports 0.
    static float DpiScale(float dotsPerInch);
    /// The throw's force in camera space (x right, y up, z forward) before the camera's rotation:
    /// `overallDelta` in pixels with y up, `duration` in seconds.
    static glm::vec3 CameraSpaceForce(const ObjectThrowHandlerSettings& settings, glm::vec2 overallDelta,
                                      float duration, float dotsPerInch);

    /// True between a press that hit a throwable and its release.
    bool IsObjectPicked() const { return isObjectPicked; }
    /// The pickable under the current press (null when none, or gone).
    Pickable* PickedPickable() const { return isObjectPicked ? pickable.lock().get() : nullptr; }
    /// Engine time (scaled seconds) of the current press.
    double PressTime() const { return timeStart; }
    /// The settings and the screen density the throw is computed with (null before injection).
    const ObjectThrowHandlerSettings* Settings() const { return settings.get(); }
    float DotsPerInch() const { return screenDpi ? screenDpi->dotsPerInch : 0.0f; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDragStart(const orvane::DragInfo& drag);
    void OnDragEnd(const orvane::DragInfo& drag);

    std::shared_ptr<orvane::IInputProvider> inputProvider;
    std::shared_ptr<ObjectThrowHandlerSettings> settings;
    std::shared_ptr<ScreenDpi> screenDpi;

    engine::Camera* mainCamera = nullptr;
    std::weak_ptr<Pickable> pickable;
    std::weak_ptr<engine::Rigidbody> pickedObjectRigidbody;
    bool isObjectPicked = false;
    double timeStart = 0;
    double timeFinished = 0;
    std::mt19937 random{0x5EED};
    engine::Subscription dragStart;
    engine::Subscription dragMove;
    engine::Subscription dragEnd;
};

}  // namespace game
