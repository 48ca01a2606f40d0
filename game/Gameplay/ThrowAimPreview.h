#pragma once
// What the hand feels while it drags the pickable: the object lifts a little and leans towards the swipe,
// and a faint dotted arc shows where it would fly if released now.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/di/Inject.h"
#include "framework/Input/IInputProvider.h"

namespace game {

class ObjectThrowHandler;
class Pickable;

/// Next to the ObjectThrowHandler (same object). It only shows; the throw stays the handler's. The arc
/// is the handler's own force for the drag so far, flown with gravity and the body's drag until it meets
/// something. Main thread only.
class ThrowAimPreview final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&ThrowAimPreview::inputProvider));
    }

    /// Set in content: number of dots and their radius (metres).
    int dots = 16;
    float dotRadius = 0.04f;
    /// Set in content: metres the picked object rises, and its lean at a full swipe (degrees).
    float lift = 0.12f;
    float maxLeanDegrees = 16.0f;

    /// Points of a flight from `from` at `velocity` (m/s) under `gravity` with linear `drag`, one per
    /// `step` seconds, `count` at most; the flight ends before the first segment `blocked` reports.
    template <class Blocked>
    static std::vector<glm::vec3> Flight(glm::vec3 from, glm::vec3 velocity, glm::vec3 gravity, float drag,
                                         float step, int count, const Blocked& blocked) {
        std::vector<glm::vec3> points;
        glm::vec3 p = from;
        for (int i = 0; i < count; ++i) {
            velocity += gravity * step;
            velocity /= 1.0f + drag * step;
            const glm::vec3 next = p + velocity * step;
            if (blocked(p, next)) break;
            points.push_back(p = next);
        }
        return points;
    }

    /// The dots drawn now (inactive ones are hidden).
    const std::vector<std::shared_ptr<engine::GameObject>>& Dots() const { return dotObjects; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Hide();
    void Restore();
    void ShowFor(Pickable& pickable);

    std::shared_ptr<orvane::IInputProvider> inputProvider;
    ObjectThrowHandler* handler = nullptr;
    engine::Subscription dragMove;
    engine::Subscription dragEnd;
    glm::vec2 overallDelta{0.0f};
    std::vector<std::shared_ptr<engine::GameObject>> dotObjects;
    // The picked object's model and its own pose, restored at the release.
    std::weak_ptr<engine::GameObject> model;
    glm::vec3 modelPosition{0.0f};
    glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
