#pragma once
// Makes this application's scene components known to content files and to the container.

namespace engine {
class ComponentRegistry;
class Resources;
}  // namespace engine

namespace app {

/// Registers every component type that scenes and templates may name, and every injectable one.
void RegisterContent(engine::ComponentRegistry& registry, engine::Resources& resources);

}  // namespace app
