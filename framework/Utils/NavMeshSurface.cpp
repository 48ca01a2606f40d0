/*
 * Turns the static colliders under an object into a list of boxes and hands them to
 * NavMeshExtensions, which holds the one mesh of the process. Start and OnEnable both lead to
 * Rebuild, and the started flag decides which of them does the first build.
 */
#include "framework/Utils/NavMeshSurface.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace corvela {

void NavMeshSurface::Start() {
    started = true;
    Rebuild();
}

void NavMeshSurface::OnEnable() {
    // An enable that comes before Start is skipped, so the first activation builds once.
    if (started) Rebuild();
}

bool NavMeshSurface::Rebuild() {
    NavMeshGeometry geometry;
    for (auto* collider : GetGameObject().GetComponentsInChildren<engine::Collider>()) {
        if (!collider->IsEnabled() || collider->IsTrigger() || collider->AttachedRigidbody()) continue;
        const glm::mat4& toWorld = collider->GetTransform().LocalToWorldMatrix();
        glm::vec3 half{0.0f};
        if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
            half = box->Size() * 0.5f;
        } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
            half = glm::vec3(sphere->Radius());
        } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider)) {
            half = glm::vec3(capsule->Radius());
            // Half the height is the extent along the axis, but never less than the radius: radius
            // 0.5 with height 2 gives 1, with height 0.6 it gives 0.5.
            half[static_cast<int>(capsule->Axis())] = std::max(capsule->Radius(), capsule->Height() * 0.5f);
        } else {
            continue;
        }
        geometry.AddBox(toWorld, collider->Center(), half);
    }
    // An area's mesh ships under the area's name, checked against the geometry it was built from.
    const bool built = NavMeshExtensions::Build(geometry, settings, GetGameObject().Name());
    // Also runs after a failed build, which leaves no mesh, so the triangles of the previous area
    // don't linger.
    NavMeshExtensions::CalculateMesh();
    if (!built) {
        engine::Log::Warning(fmt::format("<color=yellow>NavMeshSurface: {} has no walkable surface</color>",
                                         GetGameObject().Name()));
    }
    return built;
}

}  // namespace corvela
