// Cost of one 1/50 s physics step in a level-sized world: 30 bodies, 10 triggers, a floor and walls
// (goal: at most 0.2 ms per step), and of the ray cast a pick makes. The steps also run with 16 such
// rooms side by side ("rooms" 16), to show how the cost grows with the load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kStep = 1.0f / 50.0f;

// Counts what it hears, so that delivery is part of the measured cost.
class Listener : public engine::Component {
public:
    int heard = 0;
    void OnTriggerEnter(engine::Collider&) override { ++heard; }
    void OnTriggerStay(engine::Collider&) override { ++heard; }
    void OnTriggerExit(engine::Collider&) override { ++heard; }
    void OnCollisionEnter(const engine::Collision&) override { ++heard; }
    void OnCollisionStay(const engine::Collision&) override { ++heard; }
    void OnCollisionExit(const engine::Collision&) override { ++heard; }
};

struct Level {
    engine::Engine engine;
    std::unique_ptr<engine::PhysicsWorld> world;
    std::vector<std::shared_ptr<engine::GameObject>> objects;

    // `busy`: no gravity and perfectly bouncy walls, so that the bodies never come to rest and every
    // step has contacts and trigger crossings; otherwise a level under gravity, left to settle.
    // `rooms` copies stand side by side, 25 m apart, each closed by its own walls.
    explicit Level(bool busy, int rooms = 1) {
        world = std::make_unique<engine::PhysicsWorld>(engine);
        if (busy) world->SetGravity({0, 0, 0});
        for (int r = 0; r < rooms; ++r) Room(busy, glm::vec3(25.0f * static_cast<float>(r), 0, 0));
        // Settle (or spread out) before measuring.
        for (int i = 0; i < 500; ++i) world->Step(kStep);
    }

    void Room(bool busy, const glm::vec3& at) {
        const engine::PhysicsMaterial bouncy{.friction = 0, .bounciness = 1};
        const engine::PhysicsMaterial wallMaterial = busy ? bouncy : engine::PhysicsMaterial{};
        Static("Floor", at + glm::vec3(0, -0.5f, 0), {20, 1, 20}, wallMaterial);
        Static("Ceiling", at + glm::vec3(0, 8.5f, 0), {20, 1, 20}, wallMaterial);
        Static("WallN", at + glm::vec3(0, 4, 10.5f), {20, 8, 1}, wallMaterial);
        Static("WallS", at + glm::vec3(0, 4, -10.5f), {20, 8, 1}, wallMaterial);
        Static("WallE", at + glm::vec3(10.5f, 4, 0), {1, 8, 20}, wallMaterial);
        Static("WallW", at + glm::vec3(-10.5f, 4, 0), {1, 8, 20}, wallMaterial);
        for (int i = 0; i < 10; ++i) {
            auto zone = Object("Zone" + std::to_string(i), at + glm::vec3(-8.0f + 1.8f * i, 1, 0));
            zone->AddComponent<engine::BoxCollider>(
                engine::BoxColliderDesc{.size = {1.2f, 2, 1.2f}, .isTrigger = true});
            zone->AddComponent<Listener>();
        }
        for (int i = 0; i < 30; ++i) {
            const glm::vec3 place(-7.5f + (i % 6) * 3.0f, 1.0f + (i / 6) * 1.4f, -6.0f + (i % 5) * 3.0f);
            auto body = Object("Body" + std::to_string(i), at + place);
            auto& rb =
                body->AddComponent<engine::Rigidbody>(engine::RigidbodyDesc{.mass = 1.0f + 0.1f * (i % 4)});
            switch (i % 3) {
                case 0:
                    body->AddComponent<engine::SphereCollider>(
                        engine::SphereColliderDesc{.radius = 0.4f, .material = wallMaterial});
                    break;
                case 1:
                    body->AddComponent<engine::BoxCollider>(
                        engine::BoxColliderDesc{.size = glm::vec3(0.7f), .material = wallMaterial});
                    break;
                default:
                    body->AddComponent<engine::CapsuleCollider>(engine::CapsuleColliderDesc{
                        .radius = 0.25f, .height = 1.0f, .material = wallMaterial});
                    break;
            }
            body->AddComponent<Listener>();
            if (busy) rb.SetVelocity({3.0f - (i % 7), 2.0f - (i % 5), 4.0f - (i % 9)});
        }
    }

    std::shared_ptr<engine::GameObject> Object(const std::string& name, const glm::vec3& at) {
        auto object = engine::GameObject::Create(name);
        object->GetTransform().SetWorldPosition(at);
        objects.push_back(object);
        return object;
    }
    void Static(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                const engine::PhysicsMaterial& m) {
        Object(name, at)->AddComponent<engine::BoxCollider>(
            engine::BoxColliderDesc{.size = size, .material = m});
    }
};

void BM_LevelStepSettled(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Level level(false, static_cast<int>(state.range(0)));
    for (auto _ : state) level.world->Step(kStep);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelStepSettled)->Arg(1)->Arg(16)->ArgName("rooms")->Unit(benchmark::kMicrosecond);

void BM_LevelStepBusy(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Level level(true, static_cast<int>(state.range(0)));
    for (auto _ : state) level.world->Step(kStep);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelStepBusy)->Arg(1)->Arg(16)->ArgName("rooms")->Unit(benchmark::kMicrosecond);

// A level whose bodies are thrown again and again: each iteration is the 50 steps after a throw.
void BM_LevelSecondAfterThrow(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Level level(false);
    std::vector<engine::Rigidbody*> bodies;
    for (const auto& object : level.objects) {
        if (auto* rb = object->GetComponent<engine::Rigidbody>()) bodies.push_back(rb);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->AddForce({2.0f - static_cast<float>(i % 5), 6, 1.5f - static_cast<float>(i % 3)},
                                engine::ForceMode::VelocityChange);
        }
        for (int i = 0; i < 50; ++i) level.world->Step(kStep);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_LevelSecondAfterThrow)->Unit(benchmark::kMillisecond);

void BM_PickRaycast(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Level level(false);
    engine::RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        hits += engine::Physics::Raycast({0, 7, -9}, {0.1f, -0.5f, 1}, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PickRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
