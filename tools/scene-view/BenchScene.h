#pragma once
// The measuring scene of scene-view --bench: 40 lit objects, a camera, a light and 500 billboards.
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/FrameData.h"

namespace sceneview {

/// Fills `scene` with the floor, 39 more lit objects, the main camera and the key light.
void BuildBenchScene(engine::Scene& scene);

/// 500 drifting billboards at `seconds`.
void AddBenchBillboards(std::vector<engine::Billboard>& out, float seconds);

}  // namespace sceneview
