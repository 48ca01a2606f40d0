#pragma once
// A named object in a scene: active flag, layer, tag, a Transform, components and ordered children.
// A scene owns its root objects and every object owns its children and components, all through
// std::shared_ptr. Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

namespace detail {
/// The object the component under construction belongs to (set by AddComponent around the constructor).
GameObject*& ConstructingOwner();
}  // namespace detail

/// An object of a scene; see Component for the lifecycle its components go through.
class GameObject final : public Object {
public:
    /// A new active root object in the current engine's active scene (the persistent scene when no
    /// scene is active). Throws std::logic_error when no Engine exists.
    static std::shared_ptr<GameObject> Create(std::string name = "GameObject");
    /// A new active object, last child of `parent`, with identity local placement.
    static std::shared_ptr<GameObject> Create(std::string name, Transform& parent);
    /// A new active root object of `scene`.
    static std::shared_ptr<GameObject> Create(std::string name, Scene& scene);

    ~GameObject() override;

    /// The object's name, used by Find and in messages; need not be unique.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and every parent active: only then do its components get callbacks.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Sets the own flag; activation awakes/enables the components of the subtree (parents first),
    /// deactivation disables them (parents first).
    void SetActive(bool value);

    /// Layer 0-31, used by physics masks and cameras.
    int Layer() const { return layer; }
    /// Throws std::out_of_range outside 0-31.
    void SetLayer(int value);
    /// Free tag text, "Untagged" at creation.
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    /// The object's transform (always present).
    Transform& GetTransform() const { return *transform; }
    /// The engine the object belongs to.
    Engine& GetEngine() const { return *engine; }
    /// The scene the object belongs to; null once destroyed.
    Scene* GetScene() const { return scene; }

    /// The parent object, or nullptr for a root.
    GameObject* Parent() const { return parent; }
    /// The root of this object's hierarchy (itself for a root).
    GameObject& Root();
    /// Children in sibling order. Do not keep the reference across changes of the hierarchy.
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return children; }
    /// Number of children.
    size_t ChildCount() const { return children.size(); }
    /// The child at `index`; throws std::out_of_range.
    GameObject& GetChild(size_t index) const;
    /// Position among its siblings (or among the scene's roots).
    size_t SiblingIndex() const;
    /// Moves the object to `index` among its siblings (clamped to the last position).
    void SetSiblingIndex(size_t index);
    /// The descendant at `path` ("Child/Grandchild", names matched exactly, first match in sibling
    /// order at each level), or nullptr. Inactive objects are found too.
    GameObject* Find(std::string_view path) const;
    /// True when `other` is this object or one of its ancestors.
    bool IsChildOf(const GameObject& other) const;

    /// Creates a T (constructed with `args`) on this object. When the object is active in the hierarchy
    /// the component's Awake and OnEnable run before this returns. Throws std::logic_error on a destroyed
    /// object.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// The first component of type T (or derived from T) in component order, or nullptr.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T, in component order.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// The first T on this object or a descendant, depth-first in hierarchy order; objects inactive in
    /// the hierarchy (and their subtrees) are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants, depth-first in hierarchy order (same skipping rule).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// GetComponentsInChildren appended to `out`: a caller that keeps its vector lists them without
    /// allocating.
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first T on this object or the nearest ancestor that has one; inactive objects are skipped
    /// unless `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// All components except the Transform, in the order they were added. Do not keep the reference
    /// across AddComponent/Destroy.
    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

    /// Counts the changes at this object or anywhere below it that kept UI lists depend on (the kinds
    /// Engine::UiChanges() counts): a list built from this subtree stays good while the count holds, whatever
    /// changes elsewhere.
    std::uint64_t UiChangesWithin() const { return uiChangesWithin; }
    /// Internal: one UI change at this object, counted in it, in every ancestor and in the engine.
    void NoteUiChange();

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class detail::Lifecycle;
    struct Token {};

public:
    /// Use Create(); public only for std::make_shared.
    GameObject(Token, std::string name, Engine& engine);

private:
    Engine* OwningEngine() const override { return engine; }
    void AttachComponent(std::shared_ptr<Component> component);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroying = false;
    std::uint64_t uiChangesWithin = 0;
    Engine* engine;
    Scene* scene = nullptr;
    GameObject* parent = nullptr;
    std::unique_ptr<Transform> transform;  // lives exactly as long as the object
    Component* transformComponent;         // the same, as a Component (usable while Transform is incomplete)
    std::vector<std::shared_ptr<Component>> components;
    std::vector<std::shared_ptr<GameObject>> children;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    if (IsDestroyed()) throw std::logic_error("AddComponent on the destroyed object \"" + name + "\"");
    GameObject* previous = std::exchange(detail::ConstructingOwner(), this);
    std::shared_ptr<T> component;
    try {
        component = std::make_shared<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::ConstructingOwner() = previous;
        throw;
    }
    detail::ConstructingOwner() = previous;
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
}

namespace detail {
/// `component` as a T, or nullptr. Most searches are for an exact (final) type: for those one number
/// compare per component replaces the hierarchy walk with name compares a dynamic_cast does.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
        static const std::size_t wanted = typeid(T).hash_code();
        return component->DynamicTypeHash() == wanted && typeid(*component) == typeid(T)
                   ? static_cast<T*>(component)
                   : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    if (auto* t = detail::ComponentAs<T>(transformComponent)) return t;
    for (const auto& c : components) {
        if (auto* typed = detail::ComponentAs<T>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (auto* t = detail::ComponentAs<T>(transformComponent)) out.push_back(t);
    for (const auto& c : components) {
        if (auto* typed = detail::ComponentAs<T>(c.get())) out.push_back(typed);
    }
    return out;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    if (auto* t = detail::ComponentAs<T>(transformComponent)) out.push_back(t);
    for (const auto& c : components)
        if (auto* typed = detail::ComponentAs<T>(c.get())) out.push_back(typed);
    for (const auto& child : children) child->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (auto* t = detail::ComponentAs<T>(transformComponent)) return t;
    for (const auto& c : components)
        if (auto* typed = detail::ComponentAs<T>(c.get())) return typed;
    for (const auto& child : children)
        if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o != nullptr; o = o->parent) {
        if (!includeInactive && !o->activeInHierarchy) continue;
        if (auto* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
