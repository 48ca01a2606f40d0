/*
 * Moves components and objects through Awake, OnEnable, Start, the per-frame updates, OnDisable
 * and OnDestroy, and keeps the object tree in step. RefreshActive works out whether an object is
 * active and passes changes down to EnableIfNeeded and DisableIfNeeded, which add components to or
 * remove them from the behaviours list that the update passes walk. Destruction goes through the
 * same deactivation before OnDestroy, so a component has left that list before it is released.
 * Callbacks may re-enter this code, so state flags are set before a callback and checked again
 * after it.
 */
#include "engine/core/detail/Lifecycle.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/RoutineRunner.h"

namespace engine::detail {

namespace {
constexpr size_t NoSlot = static_cast<size_t>(-1);
// Objects created by OnDestroy while a scene is being emptied get this many more rounds.
constexpr int MaxDestroyRounds = 16;
}  // namespace

// An exception ends just this callback; the pass or transition that made the call carries on with
// the next component.
void Lifecycle::Invoke(Component& component, void (Component::*method)()) {
    try {
        (component.*method)();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

// ---- per-engine phase work ----------------------------------------------------------------------

void Lifecycle::Register(Component& component) {
    component.behaviourSlot = behaviours.size();
    behaviours.push_back(&component);
}

void Lifecycle::Unregister(Component& component) {
    if (component.behaviourSlot == NoSlot) return;
    // Set to null instead of erased, so the indices of a pass in progress and the slots of other
    // components stay valid.
    behaviours[component.behaviourSlot] = nullptr;
    component.behaviourSlot = NoSlot;
    ++holes;
}

// Closes the gaps without changing the order: [A, null, B] becomes [A, B] and B's slot goes from 2
// to 1.
void Lifecycle::Compact() {
    size_t out = 0;
    for (Component* c : behaviours) {
        if (c == nullptr) continue;
        c->behaviourSlot = out;
        behaviours[out++] = c;
    }
    behaviours.resize(out);
    holes = 0;
}

template <class F>
void Lifecycle::ForEachStarted(F&& call) {
    // Compacting during a pass would shift entries under its index, so it happens when no pass is
    // running. A list of 100 is compacted from 25 holes on, which spreads the cost over many
    // removals.
    if (iterating == 0 && holes > 0 && holes * 4 >= behaviours.size()) Compact();
    ++iterating;
    const size_t count = behaviours.size();  // components enabled during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours[i];
        if (c != nullptr && c->started) call(*c);
    }
    --iterating;
}

void Lifecycle::RunStarts() {
    if (pendingStart.empty()) return;
    // Taken out first, so components queued by a Start wait for the next RunStarts and do not grow
    // the batch being walked.
    auto batch = std::move(pendingStart);
    pendingStart.clear();
    for (auto& weak : batch) {
        auto c = weak.lock();
        if (!c) continue;
        c->pendingStart = false;
        // A component disabled meanwhile is queued again by its next OnEnable.
        if (c->IsDestroyed() || c->destroying || !c->enabledState || c->started) continue;
        // Set before the call, so a Start that throws is not repeated.
        c->started = true;
        Invoke(*c, &Component::Start);
    }
}

void Lifecycle::RunFixedUpdates() {
    ForEachStarted([](Component& c) {
        if (!c.withoutFixedUpdate) Invoke(c, &Component::FixedUpdate);
    });
}

void Lifecycle::RunUpdates() {
    ForEachStarted([](Component& c) {
        if (!c.withoutUpdate) Invoke(c, &Component::Update);
    });
}

void Lifecycle::RunLateUpdates() {
    ForEachStarted([](Component& c) {
        if (!c.withoutLateUpdate) Invoke(c, &Component::LateUpdate);
    });
}

// ---- transitions --------------------------------------------------------------------------------

void Lifecycle::RefreshActive(GameObject& object) {
    const bool parentActive = object.parent == nullptr || object.parent->activeInHierarchy;
    // Destroying counts as inactive, which is how DestroyObject gets OnDisable called throughout
    // an active subtree.
    const bool active = object.activeSelf && parentActive && !object.destroying && !object.IsDestroyed();
    if (active == object.activeInHierarchy) return;
    object.activeInHierarchy = active;
    object.NoteUiChange();
    // Snapshots: callbacks may add or remove components and children. Every step re-checks the state,
    // because a callback may flip it again (the nested call then did the work).
    Lifecycle& lists = object.engine->Components();
    {
        const Snapshots<std::shared_ptr<Component>>::Copy components(lists.componentSnapshots,
                                                                     object.components);
        for (const auto& c : components.Items()) {
            if (object.activeInHierarchy != active) return;
            if (active) {
                EnableIfNeeded(*c);
            } else {
                DisableIfNeeded(*c);
            }
        }
    }
    const Snapshots<std::shared_ptr<GameObject>>::Copy children(lists.childSnapshots, object.children);
    for (const auto& child : children.Items()) {
        if (object.activeInHierarchy != active) return;
        // An earlier callback may have moved the child to another parent, whose state then
        // decides.
        if (child->parent == &object) RefreshActive(*child);
    }
}

void Lifecycle::EnableIfNeeded(Component& c) {
    if (c.isTransform || c.destroying || c.IsDestroyed()) return;
    GameObject& object = *c.owner;
    if (!object.activeInHierarchy) return;
    // Awake comes before the enabled check, so a disabled component on an active object is awoken
    // too, and just once.
    if (!c.awoken) {
        c.awoken = true;
        Invoke(c, &Component::Awake);
        if (!object.activeInHierarchy || c.destroying || c.IsDestroyed()) return;
    }
    if (!c.enabled || c.enabledState) return;
    // Set and registered before OnEnable, so a callback that disables the component finds it
    // enabled and gets a matching OnDisable.
    c.enabledState = true;
    Lifecycle& lists = object.engine->Components();
    lists.Register(c);
    if (!c.started && !c.pendingStart) {
        c.pendingStart = true;
        lists.pendingStart.push_back(WeakFrom(c));
    }
    Invoke(c, &Component::OnEnable);
}

void Lifecycle::DisableIfNeeded(Component& c) {
    if (c.isTransform) return;
    // Routines stop whenever their host stops being active and enabled, even between Awake and OnEnable.
    if (c.routineCount > 0) c.owner->engine->Routines().StopAll(c);
    if (!c.enabledState) return;
    // State and list entry go first, so disabling again from inside OnDisable returns early and
    // does not unregister twice.
    c.enabledState = false;
    c.owner->engine->Components().Unregister(c);
    Invoke(c, &Component::OnDisable);
}

void Lifecycle::SetEnabled(Component& c, bool value) {
    if (c.isTransform || c.enabled == value) return;
    // Enabling a component on an inactive object just records the flag; RefreshActive acts on it
    // once the object becomes active.
    c.enabled = value;
    c.owner->NoteUiChange();
    if (value) {
        EnableIfNeeded(c);
    } else {
        DisableIfNeeded(c);
    }
}

void Lifecycle::RequestDestroy(Object& object) {
    if (object.destroyRequested || object.destroyed) return;
    auto* component = dynamic_cast<Component*>(&object);
    if (component != nullptr && component->isTransform) {
        throw std::invalid_argument("Object::Destroy: the Transform of \"" + component->owner->name +
                                    "\" is destroyed with its GameObject; destroy the GameObject instead");
    }
    object.destroyRequested = true;
    object.OwningEngine()->ScheduleDestroy(object.SharedObject());
}

void Lifecycle::DestroyNow(Object& object) {
    if (object.destroyed) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObject(*go);
        return;
    }
    auto& component = static_cast<Component&>(object);
    if (component.isTransform) {
        throw std::invalid_argument("Object::DestroyImmediate: the Transform of \"" + component.owner->name +
                                    "\" is destroyed with its GameObject; destroy the GameObject instead");
    }
    DestroyComponent(component);
}

void Lifecycle::DestroyComponent(Component& c) {
    if (c.destroying || c.IsDestroyed()) return;
    // Set before the callbacks, so a nested DestroyComponent from OnDisable or OnDestroy returns
    // early.
    c.destroying = true;
    // The owner's list gives up its reference below, yet the component is still written to
    // afterwards.
    auto keep = SharedFrom(c);
    DisableIfNeeded(c);
    if (c.awoken) Invoke(c, &Component::OnDestroy);
    GameObject& owner = *c.owner;
    std::erase_if(owner.components, [&](const auto& p) { return p.get() == &c; });
    owner.NoteUiChange();
    c.destroyedOwner = SharedFrom(owner);
    c.destroyed = true;
}

// Marks the whole subtree before the callbacks run, so one that destroys a descendant object at
// once finds nothing left to do.
void Lifecycle::MarkDestroying(GameObject& object) {
    object.destroying = true;
    for (auto& child : object.children) MarkDestroying(*child);
}

void Lifecycle::CallOnDestroy(GameObject& object) {
    Lifecycle& lists = object.engine->Components();
    {
        const Snapshots<std::shared_ptr<GameObject>>::Copy children(lists.childSnapshots, object.children);
        for (const auto& child : children.Items()) CallOnDestroy(*child);
    }
    const Snapshots<std::shared_ptr<Component>>::Copy components(lists.componentSnapshots, object.components);
    for (const auto& c : components.Items()) {
        // A component may have been destroyed by the OnDestroy of a sibling since the snapshot was
        // taken.
        if (c->destroying || c->IsDestroyed()) continue;
        c->destroying = true;
        if (c->awoken) Invoke(*c, &Component::OnDestroy);
    }
}

// Cuts the links and sets the destroyed flags without running lifecycle callbacks. The behaviours
// list holds raw pointers, so the components must have been disabled before their references go
// here.
void Lifecycle::Finalize(GameObject& object) {
    auto self = SharedFrom(object);
    for (auto& c : object.components) {
        c->destroying = true;
        c->destroyedOwner = self;
        c->destroyed = true;
    }
    object.components.clear();
    object.NoteUiChange();
    auto children = std::move(object.children);
    object.children.clear();
    for (auto& child : children) {
        child->parent = nullptr;
        Finalize(*child);
    }
    object.transform->destroyed = true;
    object.scene = nullptr;
    object.destroyed = true;
}

void Lifecycle::DestroyObject(GameObject& object) {
    if (object.destroying || object.IsDestroyed()) return;
    auto keep = SharedFrom(object);
    // OnDisable parents first (a deactivation), then OnDestroy children first.
    MarkDestroying(object);
    RefreshActive(object);
    CallOnDestroy(object);
    // Comes after the callbacks, which can still reach the parent and the scene.
    Detach(object);
    Finalize(object);
}

// ---- hierarchy ----------------------------------------------------------------------------------

void Lifecycle::Detach(GameObject& object) {
    auto matches = [&](const std::shared_ptr<GameObject>& p) { return p.get() == &object; };
    // Counted while still attached, so the subtree it leaves sees it go.
    object.NoteUiChange();
    // Erasing the list entry releases a reference, so callers hold their own while they detach.
    if (object.parent != nullptr) {
        std::erase_if(object.parent->children, matches);
        object.parent = nullptr;
    } else if (object.scene != nullptr) {
        std::erase_if(object.scene->roots, matches);
    }
}

void Lifecycle::SetScene(GameObject& object, Scene* scene) {
    object.scene = scene;
    for (auto& child : object.children) SetScene(*child, scene);
}

void Lifecycle::Attach(GameObject& object, GameObject* parent, Scene& scene) {
    auto keep = SharedFrom(object);
    object.parent = parent;
    // Counted once attached, so the subtree it joins sees it come.
    object.NoteUiChange();
    if (parent != nullptr) {
        parent->children.push_back(keep);
    } else {
        scene.roots.push_back(keep);
    }
    SetScene(object, &scene);
}

void Lifecycle::DestroyRoots(Scene& scene) {
    for (int round = 0; round < MaxDestroyRounds && !scene.roots.empty(); ++round) {
        // DestroyObject erases each root from scene.roots, so the walk needs a copy; roots created
        // by callbacks are picked up in the next round.
        auto roots = scene.roots;
        for (auto& root : roots) DestroyObject(*root);
    }
    if (!scene.roots.empty()) {
        Log::Warning("Scene \"" + scene.name + "\": objects kept being created while it was emptied; " +
                     std::to_string(scene.roots.size()) + " released without OnDestroy");
        auto roots = std::move(scene.roots);
        scene.roots.clear();
        for (auto& root : roots) {
            MarkDestroying(*root);
            // Still runs OnDisable, which takes the components off the behaviours list; OnDestroy
            // is what gets skipped.
            RefreshActive(*root);
            root->parent = nullptr;
            Finalize(*root);
        }
    }
}

}  // namespace engine::detail
