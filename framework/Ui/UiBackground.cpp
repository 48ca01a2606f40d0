/*
 * Passes a background's first click to ClickAction and ignores later ones. The Button and the
 * UiImage are both optional.
 */
#include "framework/Ui/detail/UiBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace corvela {

void UiBackground::Awake() {
    if (auto* found = GetComponent<engine::Button>()) {
        button = engine::WeakFrom(*found);
        click = found->OnClick([this] { Click(); });
    }
    if (auto* found = GetComponent<engine::UiImage>()) image = engine::WeakFrom(*found);
}

void UiBackground::Click() {
    if (clicked) return;
    // Set before the call, so a click arriving while ClickAction runs is ignored too.
    clicked = true;
    if (ClickAction) ClickAction();
}

void UiBackground::MakeTransparent() {
    if (auto found = image.lock()) found->SetColour({0.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace corvela
