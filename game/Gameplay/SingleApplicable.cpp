/*
 * Throws the object at a character along a curve and applies its effect on arrival. Both entry
 * points lead to ThrowOnTarget(), which builds one sequence from the move and the model's spin.
 * The sequence's completion then runs the effect, the end of usage and the respawn request in that
 * order.
 */
#include "game/Gameplay/SingleApplicable.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/Gameplay/CurvedPathGenerator.h"

namespace game {

void SingleApplicable::Start() {
    InitialPosition = GetTransform().WorldPosition();
    InitialRotation = GetTransform().WorldRotation();
}

void SingleApplicable::OnDestroy() {
    // The sequence moves this object's transform, so it must not outlive it.
    flight.Kill();
}

void SingleApplicable::InteractWithCharacter() {
    ThrowOnTarget();
}

void SingleApplicable::InitializeInfluence(CharacterView* target) {
    currentTarget = target;
    ThrowOnTarget();
}

void SingleApplicable::ThrowOnTarget() {
    if (!currentTarget) return;
    const glm::vec3 from = GetTransform().WorldPosition();
    // Read once at the start: the arc does not follow a character that moves during the flight.
    const glm::vec3 to = currentTarget->GetTransform().WorldPosition();
    std::vector<glm::vec3> path;
    for (const auto& point : CurvedPathGenerator::GetQuadraticBezierPoints(from, to, throwCurveHeight))
        if (point != glm::vec3(0.0f)) path.push_back(point);
    // Points exactly at the world origin were left out above; if none remain, the object flies
    // straight to the target.
    if (path.empty()) path.push_back(to);
    // A new throw replaces the one under way, so two arcs never drive the same transform.
    flight.Kill();
    auto& tweens = engine::TweenService::Require(GetGameObject().GetEngine(), "SingleApplicable");
    flight = tweens.Manager().CreateSequence();
    flight.Append(engine::DOPath(GetTransform(), path, throwDuration, static_cast<int>(path.size())));
    if (model) {
        // Endless inside the sequence means one turn over the arc; it ends with the move.
        flight.Join(engine::DORotate(*model, glm::vec3(rotationDuringThrow, 0.0f, rotationDuringThrow),
                                     throwDuration, engine::TweenManager::RotateMode::FastBeyond360)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Restart));
    }
    flight.OnComplete([self = engine::WeakFrom(*this)] {
        auto applicable = self.lock();
        if (!applicable || applicable->IsDestroyRequested()) return;
        applicable->ApplyInfluence();
        // Listeners such as PickableView release the object here, before the respawn is requested.
        applicable->ProcessUsageEnd();
        if (applicable->respawnable) applicable->respawnable->RequestRespawn();
    });
}

void SingleApplicable::ApplyInfluence() {
    // Checked again because the character's destruction may have been requested during the flight.
    if (currentTarget && !currentTarget->IsDestroyRequested())
        currentTarget->HandleInteraction(fxEffect, fxTarget);
}

}  // namespace game
