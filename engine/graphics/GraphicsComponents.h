#pragma once
// Content registration of the graphics components, so scenes and templates can place meshes, the light
// and cameras. The type names and fields are listed in resources/README.md.
namespace engine {

class ComponentRegistry;

/// Registers "MeshRenderer", "Light", "Camera", "VirtualCameraComponent" and "CameraBrainComponent" with
/// their fields. Throws std::invalid_argument when one of the names is taken.
void RegisterGraphicsComponents(ComponentRegistry& registry);

}  // namespace engine
