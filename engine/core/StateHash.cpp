#include "engine/core/StateHash.h"

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
    void Text(std::string_view text) {
        Bytes(text.data(), text.size());
        // The length ends the text, so "ab"+"c" and "a"+"bc" differ.
        const std::uint64_t size = text.size();
        Bytes(&size, sizeof size);
    }
    void Floats(const float* values, int count) { Bytes(values, sizeof(float) * count); }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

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
    hash.Floats(values, 10);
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
