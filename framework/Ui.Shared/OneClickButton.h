#pragma once
// A button that takes one click until it is reset: a screen's "Next" or "Restart", where a double tap
// must not run the action twice. Main thread only.
#include "engine/ui/Button.h"

namespace corvela {

/// A Button that passes on only its first click since creation or ResetButton().
class OneClickButton final : public engine::Button {
public:
    void OnPointerClick(const engine::PointerEventData& data) override;
    /// Takes the next click again.
    void ResetButton() { pressed = false; }
    /// True once a click has been taken since creation or the last reset.
    bool Pressed() const { return pressed; }

private:
    bool pressed = false;
};

}  // namespace corvela
