/*
 * Folds the loaded scenes into one number by walking them in a fixed order and feeding names,
 * flags, counts and poses to a single running hash. SceneStateHash goes scene by scene, HashScene
 * root by root, and HashObject recurses into children, so order matters as much as content.
 */
#include "engine/core/StateHash.h"

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Fnv1a.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

void HashObject(Fnv1a& hash, const GameObject& object) {
    hash.Text(object.Name());
    const unsigned char active = object.ActiveSelf() ? 1 : 0;
    hash.Bytes(&active, 1);
    const Transform& transform = object.GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    const glm::quat rotation = transform.WorldRotation();
    const glm::vec3 scale = transform.LocalScale();
    const float values[] = {position.x, position.y, position.z, rotation.x, rotation.y,
                            rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    // The floats go in as raw bytes, so 0.0 and -0.0 give different digests.
    hash.Bytes(values, sizeof values);
    // The count marks where a subtree ends: A with child B, followed by C, differs from A with
    // children B and C, though both visit A, B, C.
    const std::uint64_t children = object.ChildCount();
    hash.Bytes(&children, sizeof children);
    for (const auto& child : object.Children()) HashObject(hash, *child);
}

void HashScene(Fnv1a& hash, const Scene& scene) {
    hash.Text(scene.Name());
    const std::uint64_t roots = scene.RootGameObjects().size();
    hash.Bytes(&roots, sizeof roots);
    for (const auto& root : scene.RootGameObjects()) HashObject(hash, *root);
}

}  // namespace

std::uint64_t SceneStateHash(const SceneManager& scenes) {
    Fnv1a hash;
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) HashScene(hash, scenes.GetSceneAt(i));
    HashScene(hash, scenes.GetPersistentScene());
    return hash.Value();
}

}  // namespace engine
