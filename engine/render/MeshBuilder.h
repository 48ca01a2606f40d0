#pragma once
// Builds the procedural meshes: smooth normals, counter-clockwise outside faces, bounds filled in.
#include "detail/MeshData.h"
#include "engine/render/MeshDesc.h"

namespace engine {

/// The mesh `desc` describes. Segment and ring counts are kept within a shape's range (at least 3
/// around an axis, 2 sphere rings, 1 for caps, corners and planes; at most 512); sizes are taken as
/// their absolute values.
MeshData BuildMesh(const MeshDesc& desc);

/// How far (mesh units) the edges of the mesh BuildMesh makes of `desc` may stray inside the smooth shape
/// it approximates: the chord heights of its segments and rings, added where a patch curves both ways (its
/// diagonal cuts deeper than either); zero for flat shapes. An outline is made of such edges, so on screen
/// it strays by at most this times the pixels per unit.
float TessellationError(const MeshDesc& desc);

}  // namespace engine
