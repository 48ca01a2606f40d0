/*
 * Holds the fade and interaction switches of a UI subtree and combines them for a given object.
 * EffectOn recomputes the result on each call by walking up the parents, so it stores nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/detail/UiTree.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    // std::clamp would pass NaN through, so NaN becomes fully transparent instead.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (clamped == alpha) return;
    alpha = clamped;
    detail::UiTree::Changed(*this);
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (value == blocksRaycasts) return;
    blocksRaycasts = value;
    detail::UiTree::Changed(*this);
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups) return;
    ignoreParentGroups = value;
    detail::UiTree::Changed(*this);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->IsEnabled()) continue;
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        // Leaves after this group's own values are counted: alpha 0.5 below a group of 0.8 gives
        // 0.4, or 0.5 when the lower one ignores its parents.
        if (group->ignoreParentGroups) break;
    }
    return effect;
}

}  // namespace engine
