#pragma once
// A per-character progress slider for character canvases, its fill running from red to green. On a
// character template it shows the remaining awake time as a ring over the head.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/Gameplay/CharacterView.h"

namespace game {

/// The three handlers are for wiring in content (for example to the slider's value-changed event), and
/// the set-up steps do nothing. With `characterView` and `head` set, every frame the view shows the
/// character's remaining awake time: the slider (and a radial fill image) drains from full at a hit to
/// empty when it falls asleep, placed on the screen above the head, blinking in the last second; the
/// slider's object is hidden while the character sleeps and once its level is won. Main thread only.
class CharacterProgressView final : public engine::Component {
public:
    /// Set in content.
    CharacterView* characterView = nullptr;
    /// Set in content.
    engine::Slider* progressView = nullptr;
    /// Set in content: the slider's fill image.
    engine::UiImage* fillImage = nullptr;
    /// Set in content: the drawn head the ring floats over (none: the view never shows).
    engine::Transform* head = nullptr;
    /// Metres above the head's centre, world up.
    float heightAboveHead = 0.62f;

    /// Sets the slider's value.
    void OnCharacterProgressChanged(float value);
    /// Sets the slider's maximum.
    void OnProgressMaxValueChanged(float value);
    /// Colours the fill from pure red (empty) to pure green (full) by value ÷ maximum.
    void OnValueChanged();

    /// Does nothing.
    void InitProgress() {}
    /// Does nothing.
    void SubscribeToProgressEvents() {}
    /// Does nothing.
    void UnsubscribeToProgressEvents() {}

    /// Seconds of awake time at which the ring starts to blink.
    static constexpr float BlinkSeconds = 1.0f;
    /// Whether the ring is drawn at `remaining` seconds: steady above BlinkSeconds, then on and off four
    /// times a second.
    static bool BlinkVisible(float remaining);

protected:
    void LateUpdate() override;

private:
    void Show(bool visible);
    void Place();
};

}  // namespace game
