#pragma once
// Something that roams the level's navigation mesh (a robot vacuum, a crab, a guard) and gets in the way.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace game {

/// On a kinematic body: walks the navigation mesh's path to a random point within `wanderRadius` of
/// where it started, pauses, picks the next. Counts the objects of `blockLayers` that run into it (each
/// once). Without a navigation mesh it stands still. Main thread only.
class NavMeshWanderer final : public engine::Component {
public:
    /// Set in content.
    engine::Rigidbody* body = nullptr;
    /// World units per second.
    float speed = 0.8f;
    float wanderRadius = 2.0f;
    /// Scaled seconds of rest at each goal.
    float pauseSeconds = 0.6f;
    /// Layers whose contacts count as blocked throws.
    engine::LayerMask blockLayers = 0;

    /// Objects of blockLayers that ran into it so far.
    int BlockedThrows() const { return blocked; }

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    glm::vec3 home{0.0f};
    std::vector<glm::vec3> path;
    size_t next = 0;
    float resting = 0.0f;
    int blocked = 0;
    const void* lastBlocked = nullptr;  // identity only, never followed
};

}  // namespace game
