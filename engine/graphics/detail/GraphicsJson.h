#pragma once
// Content formats of the graphics components: colours, mesh descriptions, blends and noise profiles.
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/NoiseSettings.h"
#include "engine/render/MeshDesc.h"

namespace engine::detail {

/// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (0..1); alpha defaults to 1. Throws
/// std::invalid_argument.
glm::vec4 ReadColour(const nlohmann::ordered_json& value);
/// As ReadColour, without alpha.
glm::vec3 ReadColour3(const nlohmann::ordered_json& value);
/// {"shape": "RoundedBox", "size": [..], "radius": .., ...}: the shape's named defaults, then the given keys.
MeshDesc ReadMeshDesc(const nlohmann::ordered_json& value);
/// {"style": "EaseInOut", "time": 2}.
CameraBrain::Blend ReadBlend(const nlohmann::ordered_json& value);
/// A noise profile by name ("Shake6D"), or null for "None".
std::shared_ptr<const NoiseSettings> NoiseProfileNamed(const std::string& name);

}  // namespace engine::detail
