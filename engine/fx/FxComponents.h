#pragma once
// Makes the particle library's scene components known to content files.
namespace engine {

class ComponentRegistry;

/// Registers "ParticleSystem" (ParticleSystemComponent) with the fields "preset" (a stock effect name),
/// "desc" (a particle system description; with a preset, its keys override the preset's),
/// "playOnAwake" and "worldSpace". Throws std::invalid_argument when the name is already registered.
void RegisterFxComponents(ComponentRegistry& registry);

}  // namespace engine
