/*
 * Finds objects by slash-separated path: for "Root/Child/Leaf" the first segment picks a root and
 * GameObject::Find gets "Child/Leaf".
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, Engine& engine, bool persistent)
    : name(std::move(name)), engine(&engine), persistent(persistent) {}

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (first.empty()) return nullptr;
    for (const auto& root : roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        // The first root with a matching name decides; a later namesake is not tried.
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace engine
