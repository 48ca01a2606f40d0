/*
 * Runs one physics scene twice, each time in a newly built engine, and demands that both runs
 * agree to the last bit. Simulate creates engine, runner and world as locals, fills the scene,
 * steps it and flattens poses, velocities and contact events into a list of strings. The test then
 * compares the two lists entry by entry. No object is handed from one run to the other, so a
 * difference points at something that varies between runs, such as an order that depends on
 * addresses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using engine::GameObject;
using engine::Rigidbody;
using physics_tests::ContactLog;

namespace {

// A small level: a floor, a ramp, a stack of boxes, tumbling balls and capsules thrown at it, two
// triggers. Returns the raw bits of every body's pose and velocities after the run, followed by the
// contact events as text.
std::vector<std::string> Simulate(int frames) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine, 1.0 / 60.0);
    engine::PhysicsWorld world(engine);

    auto floor = GameObject::Create("Floor");
    floor->GetTransform().SetWorldPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {30, 1, 30}});
    auto ramp = GameObject::Create("Ramp");
    ramp->GetTransform().SetWorldPosition({-4, 1, 0});
    ramp->GetTransform().SetWorldEulerAngles({0, 0, -25});
    ramp->AddComponent<engine::BoxCollider>(engine::BoxColliderDesc{.size = {6, 0.3f, 3}});
    std::vector<std::shared_ptr<GameObject>> bodies;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 6; ++i) {
        auto box = GameObject::Create("Box" + std::to_string(i));
        // The unit boxes are spaced 1.01 apart, so they start with a gap of 1 cm instead of
        // overlapping. Each is also shifted 0.05 in z, so the stack leans: box 5 starts at y =
        // 5.55, z = 0.25.
        box->GetTransform().SetWorldPosition({3, 0.5f + i * 1.01f, 0.05f * i});
        box->AddComponent<Rigidbody>(engine::RigidbodyDesc{.mass = 2});
        box->AddComponent<engine::BoxCollider>();
        bodies.push_back(box);
    }
    for (int i = 0; i < 6; ++i) {
        auto ball = GameObject::Create("Ball" + std::to_string(i));
        // The balls start 1 m apart in height, so they arrive one after another: ball 0 at (-5.5,
        // 4, -0.8), ball 5 at (-4, 9, 0.7).
        ball->GetTransform().SetWorldPosition({-5.5f + 0.3f * i, 4 + i, -0.8f + 0.3f * i});
        ball->AddComponent<Rigidbody>(engine::RigidbodyDesc{.mass = 0.5f + 0.1f * i});
        ball->AddComponent<engine::SphereCollider>(
            engine::SphereColliderDesc{.radius = 0.3f, .material = {.friction = 0.4f, .bounciness = 0.3f}});
        logs.push_back(&ball->AddComponent<ContactLog>());
        bodies.push_back(ball);
    }
    for (int i = 0; i < 4; ++i) {
        auto capsule = GameObject::Create("Capsule" + std::to_string(i));
        capsule->GetTransform().SetWorldPosition({-2.0f + i, 1.5f, -6});
        auto& body = capsule->AddComponent<Rigidbody>();
        capsule->AddComponent<engine::CapsuleCollider>(
            engine::CapsuleColliderDesc{.radius = 0.25f, .height = 1});
        // The point of attack lies off the capsule's centre, so the push also sets it spinning.
        // The x part grows from 40 to 55 over the four capsules, which gives each its own path.
        body.AddForceAtPosition({40.0f + 5 * i, 30, 300},
                                capsule->GetTransform().WorldPosition() + glm::vec3(0.1f, 0.3f, 0),
                                engine::ForceMode::Force);
        logs.push_back(&capsule->AddComponent<ContactLog>());
        bodies.push_back(capsule);
    }
    for (int i = 0; i < 2; ++i) {
        auto zone = GameObject::Create("Zone" + std::to_string(i));
        zone->GetTransform().SetWorldPosition({3.0f * i - 1, 0.5f, 0});
        zone->AddComponent<engine::BoxCollider>(
            engine::BoxColliderDesc{.size = {2, 1, 8}, .isTrigger = true});
        logs.push_back(&zone->AddComponent<ContactLog>());
    }

    runner.RunFrames(frames);

    std::vector<std::string> state;
    for (const auto& object : bodies) {
        const auto& t = object->GetTransform();
        const auto* body = object->GetComponent<Rigidbody>();
        const glm::vec3 p = t.WorldPosition();
        const glm::quat q = t.WorldRotation();
        const glm::vec3 v = body->Velocity();
        const glm::vec3 w = body->AngularVelocity();
        const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z};
        // The bits contain zero bytes, so the string is built with its full length of 13 × 4 = 52
        // bytes. Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as
        // different.
        std::string bits(sizeof(values), '\0');
        std::memcpy(bits.data(), values, sizeof(values));
        state.push_back(object->Name() + ":" + bits);
    }
    for (const ContactLog* log : logs) {
        // Events are appended in the order they were received, so a changed callback order fails
        // the comparison too.
        for (const auto& e : log->events) state.push_back(log->GetGameObject().Name() + " " + e);
    }
    return state;
}

TEST(Determinism, SameSceneSimulatedTwiceEndsBitIdentical) {
    testing_support::LogCapture log;
    const auto first = Simulate(240);
    const auto second = Simulate(240);
    // This has to stop the test on failure, because the loop below indexes both lists by the size
    // of the first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "entry " << i;
    // The 6 boxes, 6 balls and 4 capsules give 16 entries. The rest are contact events, of which
    // more than 20 are required.
    EXPECT_GT(first.size(), 16u + 20u) << "the scene had contacts to compare";
}

}  // namespace
