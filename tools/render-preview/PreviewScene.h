#pragma once
// The scenes render-preview draws: a small office set with two sleepers for looking at, and a heavier
// one for measuring frame time.
#include <glm/vec2.hpp>

#include "engine/render/FrameData.h"
#include "engine/render/MeshLibrary.h"

namespace preview {

/// The look-at scene at `seconds` into its idle animation, for a drawable of `size` pixels.
engine::FrameData BuildPreviewFrame(engine::MeshLibrary& meshes, glm::ivec2 size, float seconds);

/// The measuring scene: 40 lit objects, 500 billboards and a full screen of UI.
engine::FrameData BuildBenchFrame(engine::MeshLibrary& meshes, glm::ivec2 size, float seconds);

/// The look-at scene's room with `sleepers` sleepers in rows of four (their Zs, the ball, confetti and the
/// play screen's UI), for measuring how a crowded level draws.
engine::FrameData BuildSleepersFrame(engine::MeshLibrary& meshes, glm::ivec2 size, float seconds,
                                     int sleepers);

}  // namespace preview
