#include "framework/Ui/detail/UiTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace corvela::detail {

namespace {
constexpr const char* ObjectName = "UiTweens";
}

engine::TweenManager* UiTweens::Find(engine::Engine& engine) {
    auto& persistent = engine.GetScenes().GetPersistentScene();
    if (auto* object = persistent.Find(ObjectName); object != nullptr && !object->IsDestroyRequested()) {
        if (auto* owner = object->GetComponent<UiTweens>(); owner != nullptr && !owner->IsDestroyRequested())
            return &owner->Manager();
    }
    return nullptr;
}

void UiTweens::KillByTarget(engine::Engine& engine, const void* key) {
    if (auto* manager = Find(engine)) manager->KillByTarget(key);
}

engine::TweenManager& UiTweens::Of(engine::Engine& engine) {
    if (auto* found = Find(engine)) return *found;
    auto object = engine::GameObject::Create(ObjectName, engine.GetScenes().GetPersistentScene());
    return object->AddComponent<UiTweens>().Manager();
}

void UiTweens::Awake() {
    // A loop callback rather than Update(): it runs from the frame it is created in, before Start.
    tick = GetGameObject().GetEngine().GetLoop().Add(engine::LoopPhase::Update, [this] {
        const auto& time = GetGameObject().GetEngine().GetTime();
        manager.Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

void UiTweens::OnDestroy() {
    tick.Reset();
    manager.KillAll();
}

glm::vec3 LocalPlacement(engine::GameObject& object) {
    auto& transform = object.GetTransform();
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        const glm::vec2 anchored = rect->AnchoredPosition();
        return {anchored.x, anchored.y, 0.0f};
    }
    return transform.LocalPosition();
}

void SetLocalPlacement(engine::GameObject& object, const glm::vec3& value) {
    auto& transform = object.GetTransform();
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({value.x, value.y});
        return;
    }
    transform.SetLocalPosition(value);
}

}  // namespace corvela::detail
