#pragma once
// Makes the gameplay's scene components usable in content files and injectable.

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

/// Registers every gameplay component type with its content fields, and the injectable ones with the
/// component injectors.
void RegisterGameplayContent(engine::ComponentRegistry& registry);

}  // namespace game
