#pragma once
// Makes this application's scene components known to content files and to the container.

namespace engine {
class ComponentRegistry;
class Resources;
}  // namespace engine

namespace app {

/// Resource folder of the level areas' navigation meshes shipped with the content (each named by the key of
/// its geometry, as the data folder keeps them).
inline constexpr const char* ShippedNavMeshes = "Levels/NavMeshes";

/// Registers every component type that scenes and templates may name, and every injectable one.
void RegisterContent(engine::ComponentRegistry& registry, engine::Resources& resources);

}  // namespace app
