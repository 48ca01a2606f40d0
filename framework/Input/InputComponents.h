#pragma once
// Makes the input module's scene components available to content files and to injection.

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace orvane {

/// Registers InputLogger with its flags and makes it injectable.
void RegisterInputComponents(engine::ComponentRegistry& registry);

}  // namespace orvane
