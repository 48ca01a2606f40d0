#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the lifecycle methods:
//
//   Awake      once, when the component first exists on an object active in the hierarchy (at
//              AddComponent, or when the object is first activated); also for a disabled component.
//   OnEnable   each time the component becomes enabled on an active object (right after Awake the
//              first time).
//   Start      once, at the start of the first FixedUpdate phase after the first OnEnable; a component
//              enabled later in a frame (in Update, say) starts in the next frame.
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while enabled and active, after Start.
//   OnDisable  when it stops being enabled-and-active (SetEnabled(false), deactivation, destruction).
//   OnDestroy  once, when destroyed, if Awake was called.
//
// Objects that are inactive in the hierarchy get no calls at all. An exception thrown by any of these
// methods is logged and the frame goes on. Components are created only by GameObject::AddComponent
// (or by the template instantiator); the owner is known inside the constructor already.
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
namespace detail {
class RoutineRunner;
}

/// A behaviour on a GameObject, with the lifecycle above and frame-stepped routines. Main thread only.
class Component : public Object {
public:
    ~Component() override;

    /// The object this component is attached to (still valid after destruction).
    GameObject& GetGameObject() const { return *owner; }
    /// The owner's transform.
    Transform& GetTransform() const;

    /// The component's own enabled flag (true at creation).
    bool IsEnabled() const { return enabled; }
    /// Enables or disables the component: OnEnable/OnDisable when the owner is active; a disabled
    /// component gets no Update and its routines stop.
    void SetEnabled(bool value);
    /// Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Hash of the most-derived type's name, worked out on first use (never while constructing).
    std::size_t DynamicTypeHash() const {
        if (typeHash == 0) typeHash = typeid(*this).hash_code();
        return typeHash;
    }

    /// The first component of type T on the owner, or nullptr.
    template <class T>
    T* GetComponent() const;

    /// Runs `routine` up to its first wait and keeps advancing it once per frame while this component is
    /// active and enabled. Throws std::logic_error when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine started on this component; its frame is destroyed (at its next suspension when
    /// it stops itself). Stopping a finished or foreign routine does nothing.
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine started on this component.
    void StopAllRoutines();

    /// Physics contacts, called by the physics system on every active and enabled component of the objects
    /// involved, during the FixedUpdate phase.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

protected:
    /// Binds the new component to the object that GameObject::AddComponent is creating it for; throws
    /// std::logic_error when constructed any other way.
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Most components have no per-frame work: these base versions note that the component's type does not
    // override them, and the engine calls them no more (an override must not call them).
    virtual void FixedUpdate() { withoutFixedUpdate = true; }
    virtual void Update() { withoutUpdate = true; }
    virtual void LateUpdate() { withoutLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class detail::Lifecycle;
    friend class Transform;
    friend class detail::RoutineRunner;
    Engine* OwningEngine() const override;

    GameObject* owner;
    std::shared_ptr<GameObject> destroyedOwner;  // keeps the owner readable after destruction
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool withoutFixedUpdate = false;
    bool withoutUpdate = false;
    bool withoutLateUpdate = false;
    bool enabledState = false;  // OnEnable called and OnDisable not yet
    bool pendingStart = false;
    mutable std::size_t typeHash = 0;
    bool destroying = false;
    bool isTransform = false;
    size_t behaviourSlot = static_cast<size_t>(-1);
    int routineCount = 0;
};

}  // namespace engine

// Component::GetComponent is defined there, once GameObject is complete.
#include "engine/core/GameObject.h"
