/*
 * Creates scene objects and keeps their place in the hierarchy, their active flag and their change
 * counts. Each Create builds the object, attaches it to a scene or parent, then has the lifecycle
 * work out whether it is active. Sibling order lives in the parent's child list or, for a root, in
 * the scene's root list. Changes that UI lists depend on go through NoteUiChange, which counts
 * them here, in the ancestors and in the engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

GameObject::GameObject(Token, std::string name, Engine& engine) : name(std::move(name)), engine(&engine) {
    // The Transform's constructor finds its object through ConstructingOwner. The earlier value is
    // put back afterwards, so creating an object inside a component's constructor leaves that
    // component's owner in place.
    GameObject* previous = std::exchange(detail::ConstructingOwner(), this);
    transform.reset(new Transform());
    detail::ConstructingOwner() = previous;
    transformComponent = transform.get();
}

GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::Create(std::string name) {
    Engine& engine = Engine::RequireCurrent("GameObject::Create");
    return Create(std::move(name), engine.GetScenes().SceneForNewObjects());
}

std::shared_ptr<GameObject> GameObject::Create(std::string name, Scene& scene) {
    if (!scene.IsLoaded()) {
        throw std::invalid_argument("GameObject::Create: the scene \"" + scene.Name() + "\" is not loaded");
    }
    auto object = std::make_shared<GameObject>(Token{}, std::move(name), scene.GetEngine());
    detail::Lifecycle::Attach(*object, nullptr, scene);
    // Must follow Attach: the object starts with activeInHierarchy false, and its final state
    // depends on the parent it was given.
    detail::Lifecycle::RefreshActive(*object);
    return object;
}

std::shared_ptr<GameObject> GameObject::Create(std::string name, Transform& parent) {
    GameObject& parentObject = parent.GetGameObject();
    if (parentObject.destroying || parentObject.IsDestroyed()) {
        throw std::invalid_argument("GameObject::Create: the parent \"" + parentObject.Name() +
                                    "\" is destroyed");
    }
    auto object = std::make_shared<GameObject>(Token{}, std::move(name), *parentObject.engine);
    detail::Lifecycle::Attach(*object, &parentObject, *parentObject.scene);
    detail::Lifecycle::RefreshActive(*object);
    return object;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    detail::Lifecycle::RefreshActive(*this);
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        throw std::out_of_range("GameObject::SetLayer: layer " + std::to_string(value) + " of \"" + name +
                                "\" is outside 0-31");
    }
    // Setting the layer it already has is not counted, so systems that mirror the scene do no
    // needless work.
    if (layer != value) GetEngine().NoteSceneChange();
    layer = value;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent != nullptr) o = o->parent;
    return *o;
}

GameObject& GameObject::GetChild(size_t index) const {
    if (index >= children.size()) {
        throw std::out_of_range("GameObject::GetChild: index " + std::to_string(index) + " of \"" + name +
                                "\" with " + std::to_string(children.size()) + " children");
    }
    return *children[index];
}

namespace {
// The list that holds the object, or null when it has neither parent nor scene.
const std::vector<std::shared_ptr<GameObject>>* Siblings(const GameObject& object) {
    if (object.Parent() != nullptr) return &object.Parent()->Children();
    if (object.GetScene() != nullptr) return &object.GetScene()->RootGameObjects();
    return nullptr;
}
}  // namespace

size_t GameObject::SiblingIndex() const {
    const auto* siblings = Siblings(*this);
    if (siblings == nullptr) return 0;
    auto it =
        std::find_if(siblings->begin(), siblings->end(), [&](const auto& p) { return p.get() == this; });
    return static_cast<size_t>(it - siblings->begin());
}

void GameObject::SetSiblingIndex(size_t index) {
    std::vector<std::shared_ptr<GameObject>>* siblings = nullptr;
    if (parent != nullptr) {
        siblings = &parent->children;
    } else if (scene != nullptr) {
        siblings = &scene->roots;
    }
    if (siblings == nullptr) return;
    auto it =
        std::find_if(siblings->begin(), siblings->end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings->end()) return;
    // This copy keeps the object alive while the list's own pointer is erased.
    auto self = *it;
    siblings->erase(it);
    // Clamped after the erase, so the index is the final position. In [A, B, C], moving A to 2
    // leaves [B, C], inserts at 2 and gives [B, C, A]; an index of 9 ends the same way.
    index = std::min(index, siblings->size());
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    NoteUiChange();
}

// Takes one segment per pass: "A/B" looks for a child "A", then for "B" below it. It never
// backtracks, so when the first "A" has no "B", a later sibling also named "A" is not tried.
GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // A leading or doubled slash, as in "/A" or "A//B", leaves an empty segment and finds
        // nothing.
        if (segment.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (const auto& child : current->children) {
            if (child->name == segment) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        if (slash != std::string_view::npos && path.empty()) return nullptr;  // trailing slash
        current = next;
    }
    return const_cast<GameObject*>(current);
}

bool GameObject::IsChildOf(const GameObject& other) const {
    for (const GameObject* o = this; o != nullptr; o = o->parent) {
        if (o == &other) return true;
    }
    return false;
}

void GameObject::NoteUiChange() {
    engine->NoteUiChange();
    // Follows the parent links as they are now, so only the current ancestors see the change.
    for (GameObject* o = this; o != nullptr; o = o->parent) ++o->uiChangesWithin;
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    // The reference is taken before the move empties the pointer.
    Component& c = *component;
    components.push_back(std::move(component));
    NoteUiChange();
    // Runs after the component is in the list, so its callbacks can already find it with
    // GetComponent.
    if (activeInHierarchy) detail::Lifecycle::EnableIfNeeded(c);
}

}  // namespace engine
