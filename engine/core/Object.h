#pragma once
// Base of everything that lives in a scene (GameObject, Component). Objects are always owned through
// std::shared_ptr (a scene owns its root objects, an object owns its children and components), so a
// shared_ptr or weak_ptr held elsewhere never dangles: after destruction the memory stays valid and
// IsDestroyed() turns true. Main thread only.
#include <cstdint>
#include <memory>

namespace engine {

class Engine;
namespace detail {
class Lifecycle;
}

/// Identity, destroyed state and destruction requests for scene objects.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// True once the object has been destroyed (at the end of the frame of a Destroy, or at once for
    /// DestroyImmediate). A destroyed object gets no callbacks and must not be modified.
    bool IsDestroyed() const { return destroyed; }
    /// True from a Destroy request until the destruction has happened (and after).
    bool IsDestroyRequested() const { return destroyRequested || destroyed; }
    /// Process-unique number, in creation order; never reused.
    uint64_t InstanceId() const { return instanceId; }

    /// Destroys a GameObject (with its children and components) or a single component at the end of
    /// the current frame (the EndOfFrameDestroy phase); until then it works as before. Destruction calls
    /// OnDisable on every enabled component, parents before children, then OnDestroy on every component
    /// that was awoken, children before parents. Repeated requests do nothing. A Transform cannot be
    /// destroyed on its own (throws std::invalid_argument).
    static void Destroy(Object& object);
    /// As Destroy; a null pointer does nothing.
    static void Destroy(Object* object);
    /// Destroys now, with the same callbacks as Destroy. Meant for tests and tools: destroying an object
    /// while the frame still uses it is the caller's responsibility.
    static void DestroyImmediate(Object& object);

    /// The shared_ptr that owns this object (for a Transform: one sharing its GameObject's ownership).
    /// Use SharedFrom(object) for a typed one.
    virtual std::shared_ptr<Object> SharedObject() { return shared_from_this(); }

protected:
    Object();

private:
    friend class detail::Lifecycle;
    /// The engine the object belongs to; null once destroyed.
    virtual Engine* OwningEngine() const = 0;

    uint64_t instanceId;
    bool destroyRequested = false;
    bool destroyed = false;
};

/// A shared_ptr to an object that lives in a scene (a GameObject or a component of type T).
template <class T>
std::shared_ptr<T> SharedFrom(T& object) {
    return std::static_pointer_cast<T>(static_cast<Object&>(object).SharedObject());
}

/// A weak_ptr to an object that lives in a scene.
template <class T>
std::weak_ptr<T> WeakFrom(T& object) {
    return SharedFrom(object);
}

}  // namespace engine
