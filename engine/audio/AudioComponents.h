#pragma once
// Makes the audio library's scene components known to content files.
namespace engine {

class ComponentRegistry;

/// Registers "AudioSource" with the fields "clip" (a synthesized clip name), "group" ("sound" or
/// "music"), "volume", "pitch", "loop", "playOnAwake" and "delay" (seconds). Throws
/// std::invalid_argument when the name is already registered.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
