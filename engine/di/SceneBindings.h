#pragma once
// Container bindings that create scene objects: a component on a new object.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

namespace engine::di {

/// A factory for Binder::FromMethod that creates T on a new object named after T (or `name`) in the
/// container's scene (the bound engine::Scene; otherwise where new objects go). The component is injected
/// before its Awake runs.
template <class T>
std::function<std::shared_ptr<T>(Container&)> NewComponentOnNewGameObject(std::string name = {}) {
    return [name](Container& c) {
        std::string objectName = name.empty() ? std::string(TypeName<T>()) : name;
        auto scene = c.TryResolve<Scene>();
        auto object = scene ? GameObject::Create(objectName, *scene) : GameObject::Create(objectName);
        object->SetActive(false);
        auto& component = object->template AddComponent<T>();
        c.Inject(component);
        object->SetActive(true);
        return SharedFrom(component);
    };
}

}  // namespace engine::di
