#pragma once
// Service lifecycle interfaces the container drives. A single or instance binding whose concrete type
// implements one of them is created when the container completes and then called at the matching moment.

namespace engine::di {

/// Called once after the container completes, in binding order, after every eager binding exists.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

/// Called once per frame in the Update phase, in binding order.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

/// Called once per frame in the LateUpdate phase, in binding order.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

/// Called once when the container is torn down, in reverse binding order.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine::di
