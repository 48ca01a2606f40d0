/*
 * Turns one boolean into tweens that slide the puffs and fade the CanvasGroup. Awake() records two
 * positions for each puff and parks it at the outer one; SetBool() passes real changes on to
 * Animate(), which replaces whatever is still running.
 */
#include "framework/Ui/CloudsAnimator.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/Ui/detail/UiTweens.h"

namespace corvela {

void CloudsAnimator::Awake() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    // Matches the initial value of false: invisible and letting the pointer through.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    for (const auto& child : GetGameObject().Children()) {
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (rect == nullptr) continue;
        Puff puff;
        puff.object = child;
        puff.in = rect->AnchoredPosition();
        // With a travel of 1400, a puff at x = -300 waits at -1700 and one at x = 300 waits at
        // 1700. An x of exactly 0 goes right, and y is kept.
        puff.out = puff.in + glm::vec2(puff.in.x < 0.0f ? -travel : travel, 0.0f);
        rect->SetAnchoredPosition(puff.out);
        puffs.push_back(puff);
    }
}

void CloudsAnimator::OnDestroy() { detail::UiTweens::KillByTarget(GetGameObject().GetEngine(), this); }

void CloudsAnimator::SetBool(std::string_view name, bool newValue) {
    if (name != parameter) {
        // One flag serves all unknown names, so just the first wrong call is logged.
        if (!warned) engine::Log::WarningF("CloudsAnimator has no parameter \"{0}\"", name);
        warned = true;
        return;
    }
    // Repeating the current value must not restart the slide or reset covering.
    if (newValue == value) return;
    value = newValue;
    if (!IsDestroyed()) Animate(value);
}

bool CloudsAnimator::GetBool(std::string_view name) const { return name == parameter && value; }

void CloudsAnimator::Animate(bool in) {
    auto& tweens = detail::UiTweens::Of(GetGameObject().GetEngine());
    // This also removes a pending delayed call from an earlier run, since it has the same target.
    tweens.KillByTarget(this);
    covering = false;
    auto* group = GetComponent<engine::CanvasGroup>();
    if (group != nullptr) {
        // Switched at once, not at the end of the fade: the pointer is blocked from the start of
        // the way in and freed from the start of the way out.
        group->SetBlocksRaycasts(in);
        std::weak_ptr<engine::CanvasGroup> weak = engine::WeakFrom(*group);
        // The fade takes 60 % of the slide, which is 0.27 s at the default 0.45 s.
        tweens
            .To<float>(
                [weak]() -> float {
                    auto g = weak.lock();
                    return g ? g->Alpha() : 0.0f;
                },
                [weak](const float& alpha) {
                    if (auto g = weak.lock(); g && !g->IsDestroyed()) g->SetAlpha(alpha);
                },
                in ? 1.0f : 0.0f, coverDuration * 0.6f)
            .SetUpdate(true)
            .SetTarget(this);
    }
    for (const auto& puff : puffs) {
        std::weak_ptr<engine::GameObject> weak = puff.object;
        auto read = [weak]() -> glm::vec2 {
            auto o = weak.lock();
            auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
            return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
        };
        auto write = [weak](const glm::vec2& position) {
            auto o = weak.lock();
            if (!o || o->IsDestroyed()) return;
            if (auto* rect = o->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
        };
        // Puffs slow down as they arrive and speed up as they leave.
        tweens.To<glm::vec2>(read, write, in ? puff.in : puff.out, coverDuration)
            .SetEase(in ? engine::Ease::OutCubic : engine::Ease::InCubic)
            .SetUpdate(true)
            .SetTarget(this);
    }
    if (in) {
        std::weak_ptr<CloudsAnimator> self = engine::WeakFrom(*this);
        // Timed like the slide, so covering turns true when the puffs should be in place; value is
        // checked again in case it has changed.
        tweens
            .DelayedCall(
                coverDuration,
                [self] {
                    if (auto a = self.lock(); a && a->value) a->covering = true;
                },
                true)
            .SetTarget(this);
    }
}

}  // namespace corvela
