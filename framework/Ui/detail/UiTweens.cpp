/*
 * Gives the faders their tween manager and one way to read and write a UI object's place,
 * whichever kind of transform it has.
 */
#include "framework/Ui/detail/UiTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/RectTransform.h"

namespace corvela::detail {

engine::TweenManager& UiTweens::Of(engine::Engine& engine) {
    return engine::TweenService::Require(engine, "window transitions").Manager();
}

engine::TweenManager* UiTweens::Find(engine::Engine& engine) {
    auto* service = engine::TweenService::Of(engine);
    return service != nullptr ? &service->Manager() : nullptr;
}

void UiTweens::KillByTarget(engine::Engine& engine, const void* key) {
    // Goes through Find, not Of, so a missing service means nothing to kill instead of an
    // exception.
    if (auto* manager = Find(engine)) manager->KillByTarget(key);
}

glm::vec3 LocalPlacement(engine::GameObject& object) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        const glm::vec2 anchored = rect->AnchoredPosition();
        return {anchored.x, anchored.y, 0.0f};
    }
    return object.GetTransform().LocalPosition();
}

void SetLocalPlacement(engine::GameObject& object, const glm::vec3& value) {
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        // Drops z, matching the 0 that LocalPlacement reports; a value read there can be written
        // back unchanged.
        rect->SetAnchoredPosition({value.x, value.y});
        return;
    }
    object.GetTransform().SetLocalPosition(value);
}

}  // namespace corvela::detail
