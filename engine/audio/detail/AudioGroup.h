#pragma once
// The mixer groups a voice can play through. Each group has an exposed mixer parameter of the same name.
#include <string_view>

namespace engine {

/// Output group of a voice: effects go through "sound", the theme through "music".
enum class AudioGroup { Sound, Music };

/// The exposed mixer parameter that sets the group's level: "sound" or "music".
constexpr std::string_view GroupParameter(AudioGroup group) {
    return group == AudioGroup::Music ? std::string_view("music") : std::string_view("sound");
}

}  // namespace engine
