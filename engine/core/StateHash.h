#pragma once
// A digest of what the loaded scenes hold, so a change in physics, input or timing shows up as a changed
// number instead of as a level that plays out a little differently.
#include <cstdint>

namespace engine {

class SceneManager;

/// A 64-bit FNV-1a digest over every loaded scene (load order, persistent scene last): its name, and for
/// each object depth-first in hierarchy order its name, whether it is active itself and its world
/// position, rotation and local scale, bit for bit.
std::uint64_t SceneStateHash(const SceneManager& scenes);

}  // namespace engine
