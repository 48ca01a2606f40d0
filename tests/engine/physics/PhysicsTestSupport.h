#pragma once
// Shared pieces of the physics tests: an engine with a world stepped at 50 Hz, object builders and a
// component that writes down the contact callbacks it receives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestSupport.h"

namespace physics_tests {

inline constexpr float kStep = 0.02f;

/// Writes "<callback> <other object's name>" for every contact callback; hooks may act on them.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;  // OnCollisionEnter copies
    std::vector<double> enterTimes;             // fixed time of every Enter
    std::function<void(engine::Collider&)> onTriggerEnter;
    std::function<void(const engine::Collision&)> onCollisionEnter;

    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& collision) override {
        Note("CollisionEnter", *collision.collider);
        collisions.push_back(collision);
        if (onCollisionEnter) onCollisionEnter(collision);
    }
    void OnCollisionStay(const engine::Collision& collision) override {
        Note("CollisionStay", *collision.collider);
    }
    void OnCollisionExit(const engine::Collision& collision) override {
        Note("CollisionExit", *collision.collider);
    }

    /// How many recorded events equal `event` ("TriggerEnter Ball").
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
    /// The events without the Stay ones, for order checks.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        }
        return out;
    }

private:
    void Note(const char* what, engine::Collider& other) {
        events.push_back(std::string(what) + " " + other.GetGameObject().Name());
        if (std::string(what).find("Enter") != std::string::npos) {
            enterTimes.push_back(GetGameObject().GetEngine().GetTime().FixedTime());
        }
    }
};

/// An engine whose frames last exactly one fixed step, with its physics world.
class PhysicsFixture : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, kStep};
    engine::PhysicsWorld world{engine};

    /// A root object at `position`.
    std::shared_ptr<engine::GameObject> Object(const std::string& name, const glm::vec3& position) {
        auto object = engine::GameObject::Create(name);
        object->GetTransform().SetWorldPosition(position);
        return object;
    }
    /// A static box whose top face is at y = 0, 20 × 20 wide.
    std::shared_ptr<engine::GameObject> Ground(const std::string& name = "Ground") {
        auto ground = Object(name, {0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {20, 1, 20}});
        return ground;
    }
    /// A dynamic ball of radius 0.5 and mass 1 at `position`.
    std::shared_ptr<engine::GameObject> Ball(const std::string& name, const glm::vec3& position,
                                             engine::RigidbodyDesc body = {}) {
        auto ball = Object(name, position);
        ball->AddComponent<engine::Rigidbody>(body);
        ball->AddComponent<engine::SphereCollider>();
        return ball;
    }
    /// A static trigger box of `size` at `position`.
    std::shared_ptr<engine::GameObject> TriggerBox(const std::string& name, const glm::vec3& position,
                                                   const glm::vec3& size = glm::vec3(1.0f)) {
        auto zone = Object(name, position);
        zone->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = size, .isTrigger = true});
        return zone;
    }
    void Frames(int count) { runner.RunFrames(count); }
};

}  // namespace physics_tests
