/*
 * Binds a component to its owner and passes its requests on: enabling to Lifecycle, routines to
 * the engine's RoutineRunner. The owner comes from a per-thread slot that must be filled before
 * the constructor runs, which is why the owner is known inside derived constructors.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/RoutineRunner.h"

namespace engine {

namespace detail {
GameObject*& ConstructingOwner() {
    thread_local GameObject* owner = nullptr;
    return owner;
}
}  // namespace detail

Component::Component() : owner(detail::ConstructingOwner()) {
    if (owner == nullptr) {
        throw std::logic_error(
            "engine::Component: components are created with GameObject::AddComponent<T>()");
    }
}

Component::~Component() = default;

Engine* Component::OwningEngine() const {
    return &owner->GetEngine();
}

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

void Component::SetEnabled(bool value) {
    detail::Lifecycle::SetEnabled(*this, value);
}

bool Component::IsActiveAndEnabled() const {
    // The component's own flag is not enough: one being destroyed, or on an inactive object, must
    // not count as active.
    return enabled && !destroying && !IsDestroyed() && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        throw std::logic_error("StartRoutine: the component is not active and enabled (object \"" +
                               owner->Name() + "\")");
    }
    return owner->GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto state = handle.state.lock();
    // The lock gives null once the routine's state is gone, and the host check leaves other
    // components' routines alone.
    if (state && state->host == this) owner->GetEngine().Routines().Stop(*state);
}

void Component::StopAllRoutines() {
    if (routineCount > 0) owner->GetEngine().Routines().StopAll(*this);
}

}  // namespace engine
