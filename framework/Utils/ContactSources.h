#pragma once
// Relays of an object's physics contacts, for wiring that cannot derive a component of its own.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collision.h"

namespace corvela {

/// Raises OnEnter / OnStay / OnExit with each collision callback's contact (valid during the call only).
/// Main thread only.
class CollisionSource final : public engine::Component {
public:
    engine::Subscription OnEnter(std::function<void(const engine::Collision&)> handler) {
        return enter.Subscribe(std::move(handler));
    }
    engine::Subscription OnStay(std::function<void(const engine::Collision&)> handler) {
        return stay.Subscribe(std::move(handler));
    }
    engine::Subscription OnExit(std::function<void(const engine::Collision&)> handler) {
        return exit.Subscribe(std::move(handler));
    }

    void OnCollisionEnter(const engine::Collision& collision) override { enter.Raise(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { stay.Raise(collision); }
    void OnCollisionExit(const engine::Collision& collision) override { exit.Raise(collision); }

private:
    engine::Event<const engine::Collision&> enter, stay, exit;
};

/// Raises OnEnter / OnStay / OnExit with the other collider of each trigger callback. Main thread only.
class TriggerSource final : public engine::Component {
public:
    engine::Subscription OnEnter(std::function<void(engine::Collider&)> handler) {
        return enter.Subscribe(std::move(handler));
    }
    engine::Subscription OnStay(std::function<void(engine::Collider&)> handler) {
        return stay.Subscribe(std::move(handler));
    }
    engine::Subscription OnExit(std::function<void(engine::Collider&)> handler) {
        return exit.Subscribe(std::move(handler));
    }

    void OnTriggerEnter(engine::Collider& other) override { enter.Raise(other); }
    void OnTriggerStay(engine::Collider& other) override { stay.Raise(other); }
    void OnTriggerExit(engine::Collider& other) override { exit.Raise(other); }

private:
    engine::Event<engine::Collider&> enter, stay, exit;
};

}  // namespace corvela
