/*
 * Keeps one count per key, adds them up and turns the sum into a label and a visible state. Only a
 * change of that state starts a scale tween; other updates just rewrite the text.
 */
#include "framework/Ui.Shared/NotificationIcon.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"

namespace corvela {

namespace {
constexpr float PopSeconds = 0.2f;
}

void NotificationIcon::Awake() {
    text = GetGameObject().GetComponentInChildren<engine::Text>(true);
}

void NotificationIcon::OnDestroy() {
    engine::DOKill(GetGameObject());
}

void NotificationIcon::Set(const std::string& key, int val) {
    // Drops the key's earlier count so it is not added twice: with a=2 and b=3 the sum is 5, and
    // setting a to 1 gives 4.
    std::erase_if(values, [&](const auto& pair) { return pair.first == key; });
    values.emplace_back(key, val);
    value = std::accumulate(values.begin(), values.end(), 0,
                            [](int sum, const auto& pair) { return sum + pair.second; });
    // Tests for non-zero, not positive, so counts of 2 and -2 cancel out and hide the badge.
    UpdateView(value != 0, std::to_string(value));
}

void NotificationIcon::UpdateView(bool visible, const std::string& label) {
    auto& transform = GetTransform();
    if (visible == currentValue) {
        if (text != nullptr && text->GetText() != label) text->SetText(label);
        return;
    }
    currentValue = visible;
    engine::DOKill(GetGameObject());
    // A pop cut short leaves a partial scale; resetting it makes the shrink start from full size.
    transform.SetLocalScale(glm::vec3(1.0f));
    if (visible) {
        if (text != nullptr) text->SetText(label);
        GetGameObject().SetActive(true);
        transform.SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(transform, 1.0f, PopSeconds).SetEase(engine::Ease::OutBack);
    } else {
        // The label is left alone, so the last number, not 0, is seen shrinking.
        engine::DOScale(transform, 0.0f, PopSeconds);
    }
}

}  // namespace corvela
