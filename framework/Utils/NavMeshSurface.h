#pragma once
// Builds the process-wide navigation mesh from the static colliders below its object.
#include "engine/core/Component.h"
#include "framework/Utils/NavMeshExtensions.h"

namespace corvela {

/// On a level area's root: when the area starts and whenever it becomes active again, the solid colliders
/// without a rigid body in its active hierarchy (boxes as they are, spheres and capsules as their bounding
/// boxes) become the navigation mesh, and its triangulation is taken for the random points. Main thread only.
class NavMeshSurface final : public engine::Component {
public:
    /// Set in content.
    NavMeshBuildSettings settings;

    /// Rebuilds now (after the static geometry moved, say). Returns whether a mesh came out.
    bool Rebuild();

protected:
    void Start() override;
    void OnEnable() override;

private:
    // A template's root is enabled before its children exist: the first build waits for Start.
    bool started = false;
};

}  // namespace corvela
