#include "game/Gameplay/detail/CharacterProgressView.h"

#include <algorithm>
#include <cmath>

namespace game {

void CharacterProgressView::OnCharacterProgressChanged(float value) {
    if (progressView) progressView->SetValue(value);
}

void CharacterProgressView::OnProgressMaxValueChanged(float value) {
    if (progressView) progressView->SetMaxValue(value);
}

void CharacterProgressView::OnValueChanged() {
    if (!progressView || !fillImage) return;
    const float max = progressView->MaxValue();
    // A zero maximum has no progress to show: empty, not a division by zero.
    float t = max != 0.0f ? progressView->Value() / max : 0.0f;
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    const glm::vec4 colour = fillImage->Colour();
    fillImage->SetColour({1.0f - t, t, 0.0f, colour.a});
}

}  // namespace game
