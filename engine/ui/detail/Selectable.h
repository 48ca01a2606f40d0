#pragma once
// Base of the interactive widgets (button, toggle, slider, input field): the interactable switch, the
// colour tint of a target graphic per state (normal, highlighted under the pointer, pressed, disabled),
// and a press scale. Transitions fade over `fadeDuration` seconds of unscaled time, so they keep working
// while the game is paused. The press scale is visual only: drawing shrinks the subtree about its pivot,
// hit testing keeps the laid-out rectangle, so a press near the edge is not lost by the shrink.
// Main thread only.
#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Graphic;

/// Tint colours per state, multiplied into the target graphic's colour.
struct ColourBlock {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    /// Seconds (unscaled) a transition takes; 0 switches at once.
    float fadeDuration = 0.1f;
};

/// What a selectable shows.
enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

/// An interactive UI element.
class Selectable : public Component, public IPointerHandler {
public:
    /// The own interactable switch.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Own switch, active and enabled, and every canvas group above allows interaction.
    bool IsInteractable() const override;

    const ColourBlock& Colours() const { return colours; }
    void SetColours(const ColourBlock& value);
    /// The graphic the tint goes to; at Awake, the first graphic on the object unless one was set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    /// Visual scale while pressed (1: none).
    float PressScale() const { return pressScale; }
    void SetPressScale(float value) { pressScale = value; }

    /// The state shown now.
    SelectionState State() const;
    /// The scale drawn now (moves towards PressScale() while pressed).
    float VisualScale() const { return currentScale; }
    /// The tint applied now.
    glm::vec4 CurrentTint() const { return currentTint; }

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    Selectable() = default;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    /// True while a press that began on this element is held.
    bool IsPointerDown() const { return pointerDown; }
    /// Starts the transition to the current state (at once when fadeDuration is 0).
    void RefreshState();

private:
    void ApplyVisuals();

    bool interactable = true;
    ColourBlock colours;
    std::weak_ptr<Graphic> targetGraphic;
    bool targetSet = false;
    float pressScale = 1.0f;
    bool pointerInside = false;
    bool pointerDown = false;

    SelectionState shownState = SelectionState::Normal;
    glm::vec4 fromTint{1.0f};
    glm::vec4 toTint{1.0f};
    glm::vec4 currentTint{1.0f};
    float fromScale = 1.0f;
    float toScale = 1.0f;
    float currentScale = 1.0f;
    float drawnScale = 1.0f;  // the scale the UI's kept lists were last told of
    float fadeElapsed = 0.0f;
};

}  // namespace engine
