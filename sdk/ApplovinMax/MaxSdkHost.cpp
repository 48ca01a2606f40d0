/*
 * Puts a simulated advertisement on screen and feeds the SDK its time. The per-frame Update()
 * advances the attached SDK by the unscaled frame time, while Present(), the two-argument Update()
 * and Dismiss() are the display side that builds, refreshes and removes the overlay. A press on
 * the close control only runs the callback given to Present(); the overlay stays until Dismiss()
 * is called. The countdown and close control are raw pointers into the overlay's objects, so they
 * are set in Present() and cleared in Dismiss() along with it.
 */
#include "sdk/ApplovinMax/MaxSdkHost.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace sdk::applovin {

namespace {

// Splits a 0xRRGGBB value into channels from 0 to 1: 0xF2B33D gives 242/255, 179/255 and 61/255,
// about 0.95, 0.70 and 0.24.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// Placement of a child relative to its parent. The defaults anchor it at the parent's centre;
// anchors {0,0} to {1,1} with zero position and size cover the whole parent, as "Back" does.
struct Box {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
};

// The local handle ends with this function, so the returned reference relies on the parent keeping
// its child alive.
engine::GameObject& Child(engine::GameObject& parent, const char* name, const Box& box) {
    auto object = engine::GameObject::Create(name, parent.GetTransform());
    auto& rect = object->AddComponent<engine::RectTransform>();
    rect.SetAnchors(box.anchorMin, box.anchorMax);
    rect.SetAnchoredPosition(box.position);
    rect.SetSizeDelta(box.size);
    return *object;
}

// Leaves the image's raycast setting alone; callers switch it off for decoration such as the sun,
// the badge and the countdown disc.
engine::UiImage& Fill(engine::GameObject& object, engine::ImageShape shape, glm::vec4 colour,
                      float radius = 0.0f) {
    auto& image = object.AddComponent<engine::UiImage>();
    image.SetShape(shape);
    image.SetColour(colour);
    image.SetRadius(radius);
    return image;
}

// Labels never take presses, so a press on the word "Close" is left to the button beneath it.
engine::Text& Label(engine::GameObject& object, std::string text, float size, glm::vec4 colour, bool bold) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColour(colour);
    label.SetBold(bold);
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace

void MaxSdkHost::Update() {
    auto* current = engine::Engine::Current();
    // Locking holds the SDK for the whole Advance() call, even if a callback drops the last other
    // owner. Without an SDK or a current engine the frame is skipped.
    if (auto driven = sdk.lock(); driven && current) driven->Advance(current->GetTime().UnscaledDeltaTime());
}

void MaxSdkHost::OnDestroy() {
    Dismiss();
}

void MaxSdkHost::Present(const AdPresentation& presentation, std::function<void()> onClose) {
    // Must come before the new callback is stored, because Dismiss() clears `close`. It also
    // removes an overlay still up from an earlier Present().
    Dismiss();
    close = std::move(onClose);
    overlay = engine::GameObject::Create("MaxAdOverlay", GetGameObject().GetTransform());
    overlay->AddComponent<engine::Canvas>().SetSortOrder(OverlaySortOrder);
    auto& root = *overlay;

    // The whole screen takes the presses, so nothing of the game below reacts while the ad runs.
    auto& back = Child(root, "Back", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    Fill(back, engine::ImageShape::Rect, Hex(0x1B2238));

    auto& creative = Child(root, "Creative", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {940, 1240}});
    Fill(creative, engine::ImageShape::Panel, Hex(presentation.rewarded ? 0x3DBE8B : 0x4F7CE0), 80.0f);
    auto& sun = Child(creative, "Sun", {{0.5f, 1}, {0.5f, 1}, {0, -360}, {360, 360}});
    Fill(sun, engine::ImageShape::Circle, Hex(0xF2B33D)).SetRaycastTarget(false);
    auto& title = Child(creative, "Title", {{0, 1}, {1, 1}, {0, -660}, {-80, 140}});
    Label(title, presentation.rewarded ? "Play Tiny Farm!" : "Try Bubble Pop!", 96, Hex(0xFFF8F0), true);
    auto& pitch = Child(creative, "Pitch", {{0, 1}, {1, 1}, {0, -790}, {-120, 90}});
    Label(pitch,
          presentation.rewarded ? "Watch to the end for your reward" : "The calmest puzzle on your phone", 48,
          Hex(0xFFF8F0, 0.9f), false);
    auto& network = Child(creative, "Network", {{0, 0}, {1, 0}, {0, 90}, {-120, 70}});
    Label(network, presentation.networkName, 44, Hex(0xFFF8F0, 0.7f), false);

    // Clearly an advertisement: a badge in the top left corner, always visible.
    auto& badge = Child(root, "Badge", {{0, 1}, {0, 1}, {130, -110}, {200, 96}});
    Fill(badge, engine::ImageShape::RoundedRect, Hex(0xF2B33D), 48.0f).SetRaycastTarget(false);
    auto& badgeLabel = Child(badge, "Label", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    Label(badgeLabel, "Ad", 60, Hex(0x1B2238), true);

    auto& timer = Child(root, "Countdown", {{1, 1}, {1, 1}, {-130, -110}, {150, 150}});
    Fill(timer, engine::ImageShape::Circle, Hex(0x0E1220, 0.6f)).SetRaycastTarget(false);
    auto& timerLabel = Child(timer, "Label", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    countdown = &Label(timerLabel, "", 64, Hex(0xFFF8F0), true);

    auto& closeObject = Child(root, "CloseButton", {{0.5f, 0}, {0.5f, 0}, {0, 170}, {560, 160}});
    Fill(closeObject, engine::ImageShape::RoundedRect, Hex(0xFFF8F0), 80.0f);
    auto& button = closeObject.AddComponent<engine::Button>();
    // The handler captures this host, so its subscription is kept in closeClicked for Dismiss() to
    // end.
    closeClicked = button.OnClick([this] {
        if (close) close();
    });
    auto& closeLabel = Child(closeObject, "Label", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    Label(closeLabel, "Close", 72, Hex(0x1B2238), true);
    closeControl = &closeObject;
    // Hidden until the two-argument Update() reports the advertisement as closable.
    closeControl->SetActive(false);
}

void MaxSdkHost::Update(double secondsLeft, bool closable) {
    // An update arriving with no overlay on screen is ignored. The seconds are rounded up, so 4.2
    // shows "5" and 0.3 still shows "1"; at zero the text goes blank.
    if (!overlay) return;
    if (countdown)
        countdown->SetText(secondsLeft > 0.0 ? std::to_string(static_cast<int>(std::ceil(secondsLeft))) : "");
    if (closeControl && closeControl->ActiveSelf() != closable) closeControl->SetActive(closable);
}

// May be called with nothing on screen, as Present() and OnDestroy() do. The pointers into the
// overlay are cleared before it is destroyed.
void MaxSdkHost::Dismiss() {
    closeClicked.Reset();
    close = nullptr;
    countdown = nullptr;
    closeControl = nullptr;
    if (overlay) {
        // Destroyed at the end of the frame: the close control's own click may be what dismisses it.
        engine::Object::Destroy(*overlay);
        // Drops the handle at once, so Overlay() returns null although the object lasts until the
        // frame ends.
        overlay.reset();
    }
}

}  // namespace sdk::applovin
