/*
 * Turns the safe area from pixels into anchor fractions of the screen. Apply remembers the screen
 * size and insets it fitted, and Update compares them every frame so that anchors are rewritten
 * only after a change.
 */
#include "framework/Ui.Shared/SafeAreaScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/Core/ModuleTypes.h"

namespace corvela {

namespace {
// The iPhone X's safe area as a fraction of its screen (x, y, width, height from the bottom-left corner).
constexpr glm::vec2 IPhoneXPosition{0.0f, 0.04187192f};
constexpr glm::vec2 IPhoneXSize{1.0f, 0.9039409f};
}  // namespace

void SafeAreaScaler::Awake() {
    panel = GetComponent<engine::RectTransform>();
    // Apply uses the panel unchecked, so one is added where the object has none.
    if (panel == nullptr) panel = &GetGameObject().AddComponent<engine::RectTransform>();
    Apply();
}

void SafeAreaScaler::Update() {
    const auto& events = engine::EventSystem::Get(GetGameObject().GetEngine());
    if (events.ScreenSize() != fittedScreen || !(events.SafeAreaInsets() == fittedInsets)) Apply();
}

engine::UiRect SafeAreaScaler::GetSafeArea() const {
    const auto& events = engine::EventSystem::Get(GetGameObject().GetEngine());
    const glm::vec2 screen = events.ScreenSize();
    engine::UiRect area = events.SafeArea();
    if (simulateDevice == SimDevice::IPhoneX && DefaultPlatformType() == PlatformType::Editor)
        area = engine::UiRect{IPhoneXPosition * screen, IPhoneXSize * screen};
    // The top edge is kept while the bottom one is lowered. On a simulated 1125 x 2436 screen the
    // area starts at 102 and is 2202 high, so top is 2304; the bottom becomes 40 and the height
    // 2264.
    const float top = area.min.y + area.size.y;
    area.min.y = std::min(MaxBottomInset, area.min.y);
    area.size.y = top - area.min.y;
    return area;
}

void SafeAreaScaler::Apply() {
    const auto& events = engine::EventSystem::Get(GetGameObject().GetEngine());
    fittedScreen = events.ScreenSize();
    fittedInsets = events.SafeAreaInsets();
    const engine::UiRect area = GetSafeArea();
    // Anchors are fractions: in that example they run vertically from 40 / 2436, about 0.016, to
    // 2304 / 2436, about 0.946.
    panel->SetAnchors(area.min / fittedScreen, area.Max() / fittedScreen);
}

}  // namespace corvela
