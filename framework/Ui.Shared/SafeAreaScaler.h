#pragma once
// Fits its rectangle to the screen's safe area, so a window's content stays clear of a notch and of
// rounded corners. The bottom inset is capped at 40 pixels: a home indicator may overlap the lowest strip
// of a screen, and giving it more would waste the part of the screen a thumb reaches best. Main thread only.
#include <glm/vec2.hpp>

#include "engine/base/ScreenInsets.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {
class RectTransform;
}

namespace corvela {

/// A phone whose safe area a development build can simulate on any screen.
enum class SimDevice : int { None = 0, IPhoneX = 1 };

/// Sets its own rectangle's anchors to the safe area (author the panel with no offsets: size delta and
/// anchored position 0).
class SafeAreaScaler final : public engine::Component {
public:
    /// The largest bottom inset kept, pixels.
    static constexpr float MaxBottomInset = 40.0f;

    /// Content: the simulated phone; honoured by development (editor) builds only.
    SimDevice simulateDevice = SimDevice::None;

    /// The safe area the panel fills, pixels from the screen's bottom-left corner, y up.
    engine::UiRect GetSafeArea() const;
    /// The rectangle being fitted.
    engine::RectTransform* Panel() const { return panel; }

protected:
    void Awake() override;
    /// Refits when the screen or its safe area changed (a resized desktop window).
    void Update() override;

private:
    void Apply();

    engine::RectTransform* panel = nullptr;
    glm::vec2 fittedScreen{0.0f};
    engine::ScreenInsets fittedInsets;
};

}  // namespace corvela
