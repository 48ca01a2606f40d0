/*
 * Ensures that a graphic's object has a RectTransform, adding one in Awake if absent, and caches
 * it weakly, looking again once the cached one is destroyed.
 */
#include "engine/ui/detail/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    GetRectTransform();
}

RectTransform& Graphic::GetRectTransform() const {
    if (auto r = rect.lock(); r && !r->IsDestroyed()) return *r;
    RectTransform* found = GetGameObject().GetComponent<RectTransform>();
    if (found == nullptr) found = &GetGameObject().AddComponent<RectTransform>();
    rect = WeakFrom(*found);
    return *found;
}

}  // namespace engine
