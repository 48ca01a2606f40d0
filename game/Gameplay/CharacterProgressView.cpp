/*
 * Once per frame LateUpdate reads the character's timer, feeds the slider, colours and fills the
 * ring, sets its alpha for the blink and places it over the head on screen. A sleeping character
 * or a won level hides the slider's object and skips the rest. Place comes after Show(true) so
 * that it can hide the ring again when the head is behind the camera.
 */
#include "game/Gameplay/CharacterProgressView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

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
    // A NaN or infinite quotient counts as empty; std::clamp alone would let NaN through.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    const glm::vec4 colour = fillImage->Colour();
    // Red gives way to green as t grows: 3 of 12 seconds gives t = 0.25 and the colour (0.75,
    // 0.25, 0), with alpha kept.
    fillImage->SetColour({1.0f - t, t, 0.0f, colour.a});
}

bool CharacterProgressView::BlinkVisible(float remaining) {
    if (remaining > BlinkSeconds) return true;
    // Counted down from the start of the last second, so every sleeper's blink has the same rhythm.
    const float phase = std::fmod(std::max(BlinkSeconds - remaining, 0.0f), 0.25f);
    // Each 0.25 s period is bright for 0.15 s, then dim: 0.9 s left gives phase 0.1, bright; 0.8 s
    // left gives 0.2, dim.
    return phase < 0.15f;
}

void CharacterProgressView::LateUpdate() {
    if (!characterView || !progressView || !head) return;
    if (!characterView->IsWokenUp() || characterView->IsWon()) {
        Show(false);
        return;
    }
    // A hit restarts the timer and adds the step increase, so their sum is a full ring: with 10
    // and 2, 6 s left fills half.
    const float total = characterView->TimeBeforeFallAsleep() + characterView->TimerStepIncrease();
    const float remaining = std::clamp(characterView->Timer(), 0.0f, std::max(total, 0.0f));
    OnProgressMaxValueChanged(total);
    OnCharacterProgressChanged(remaining);
    OnValueChanged();
    if (fillImage) fillImage->SetFillAmount(progressView->NormalizedValue());
    Show(true);
    if (auto* group = progressView->GetGameObject().GetComponent<engine::CanvasGroup>())
        group->SetAlpha(BlinkVisible(remaining) ? 1.0f : 0.2f);
    Place();
}

void CharacterProgressView::Show(bool visible) {
    auto& object = progressView->GetGameObject();
    if (object.ActiveSelf() != visible) object.SetActive(visible);
}

void CharacterProgressView::Place() {
    auto* camera = engine::Camera::Main();
    auto* canvas = GetGameObject().GetComponent<engine::Canvas>();
    auto* rect = progressView->GetGameObject().GetComponent<engine::RectTransform>();
    if (!camera || !canvas || !rect) return;
    const glm::vec3 screen =
        camera->WorldToScreenPoint(head->WorldPosition() + glm::vec3(0, heightAboveHead, 0));
    // A point behind the camera can still project to plausible screen coordinates, so depth has to
    // decide.
    if (screen.z <= 0.0f) {
        Show(false);  // behind the camera
        return;
    }
    // Canvas units from the canvas's bottom-left corner, where the ring is anchored.
    rect->SetAnchoredPosition(glm::vec2(screen) / canvas->ScaleFactor());
}

}  // namespace game
