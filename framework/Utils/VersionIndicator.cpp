/*
 * Writes `prefix` and the application's version into the Text on its own object once, in Awake;
 * without a Text it does nothing.
 */
#include "framework/Utils/VersionIndicator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace corvela {

void VersionIndicator::Awake() {
    if (auto* label = GetGameObject().GetComponent<engine::Text>())
        label->SetText(prefix + GetGameObject().GetEngine().GetApplication().Version());
}

}  // namespace corvela
