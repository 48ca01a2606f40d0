#pragma once
// Content support for the UI: the component types window templates use, and the colour format they
// write ("#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels 0..1).
#include <functional>
#include <string>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class Button;
class ComponentRegistry;
class GameObject;

/// Registers Canvas, RectTransform, CanvasGroup, Image, Text, Button, Toggle, ToggleGroup, Slider and
/// InputField with their fields (listed in resources/README.md). Throws std::invalid_argument when one
/// of the names is taken.
void RegisterUiComponents(ComponentRegistry& registry);

/// Registers a Button subclass under `typeName` with every field of Button; `add` adds one to an object and
/// returns it. Throws std::invalid_argument when the name is taken.
void RegisterButtonVariant(ComponentRegistry& registry, std::string typeName,
                           std::function<Button&(GameObject&)> add);

/// A colour as content writes it; throws std::invalid_argument naming what is wrong.
glm::vec4 ColourFromJson(const nlohmann::ordered_json& value);

}  // namespace engine
