#pragma once
// Makes the sound module's scene components available to content files and to injection.

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace corvela {

/// Registers SoundsView, SoundObject, the settings toggles, the tap-sound components and the vibration
/// buttons under their class names, with their fields, and makes the injected ones injectable.
void RegisterSoundComponents(engine::ComponentRegistry& registry);

}  // namespace corvela
