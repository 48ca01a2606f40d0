#include "framework/Utils/Bump.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace corvela {

void Bump::OnEnable() {
    if (!manualSwitch) StartPulse();
}

void Bump::OnDisable() {
    StopPulse();
}

void Bump::Enabled(bool value) {
    if (value) {
        StartPulse();
    } else {
        StopPulse();
    }
}

void Bump::StartPulse() {
    StopPulse();
    // Without a tween service (tools that only lay content out) the object simply does not pulse.
    if (!engine::TweenService::Of(GetGameObject().GetEngine())) return;
    tween = engine::DOScale(GetTransform(), scaleValue, scaleTime);
    tween.SetEase(ease).SetLoops(-1, engine::LoopType::Yoyo);
}

void Bump::StopPulse() {
    if (tween.IsActive()) {
        tween.Rewind();
        tween.Kill();
    }
    tween = {};
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace corvela
