#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    alpha = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->IsEnabled()) continue;
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        if (group->ignoreParentGroups) break;
    }
    return effect;
}

}  // namespace engine
