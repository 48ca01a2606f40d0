#pragma once
// A per-character progress slider for character canvases, its fill running from red to green.
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/Gameplay/CharacterView.h"

namespace game {

/// For wiring in content (for example to the slider's value-changed event); nothing in the game calls
/// it, and its set-up steps do nothing. Main thread only.
class CharacterProgressView final : public engine::Component {
public:
    /// Set in content.
    CharacterView* characterView = nullptr;
    /// Set in content.
    engine::Slider* progressView = nullptr;
    /// Set in content: the slider's fill image.
    engine::UiImage* fillImage = nullptr;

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
};

}  // namespace game
