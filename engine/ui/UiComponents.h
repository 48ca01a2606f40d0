#pragma once
// Content support for the UI: the component types window templates use, and the colour format they
// write ("#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels 0..1).
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class ComponentRegistry;

/// Registers Canvas, RectTransform, CanvasGroup, Image, Text, Button, Toggle, ToggleGroup, Slider and
/// InputField with their fields (listed in resources/README.md). Throws std::invalid_argument when one
/// of the names is taken.
void RegisterUiComponents(ComponentRegistry& registry);

/// A colour as content writes it; throws std::invalid_argument naming what is wrong.
glm::vec4 ColourFromJson(const nlohmann::ordered_json& value);

}  // namespace engine
