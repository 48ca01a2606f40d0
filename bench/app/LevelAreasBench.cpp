// Cost of one headless frame of each packaged level area while its sleepers sleep: animators, sleeping
// effects, the physics step over the static scenery, transforms. The scenery must stay cheap: the busiest
// area's frame well under 0.5 ms. Areas with interactables are also measured in play: every prop shattered
// (its pieces kept), the roamers walking their navigation mesh. Run from a Release build:
// build/release/bench/app.LevelAreas.bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Content.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/fx/ParticleService.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenService.h"
#include "framework/Utils/NavMeshExtensions.h"
#include "framework/Utils/NavMeshSurface.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/Destructible.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/NavMeshWanderer.h"
#include "game/Gameplay/Tutorial.h"

namespace {

/// One area instantiated into its own engine, every sleeper asleep with its effect running.
struct Area {
    explicit Area(const std::string& id) {
        app::RegisterContent(registry, *resources);
        bus->DeclareSignal<game::CharacterAwakened>();
        bus->DeclareSignal<game::CharacterFallAsleep>();
        container.BindInstance(bus);
        container.BindInstance(configs);
        container.BindInstance(instantiator);
        instantiator->SetHook([this](engine::GameObject& object) {
            // The tutorial drives a level's start (input, spawner, hint); a frame of the area does not need
            // it.
            if (auto* tutorial = object.GetComponent<game::Tutorial>())
                engine::Object::DestroyImmediate(*tutorial);
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, container);
        });
        root = instantiator->Instantiate("Levels/Generated/" + id);
        for (auto* character : root->GetComponentsInChildren<game::CharacterView>())
            character->InitializeCharacter();
        runner.RunFrames(30);
    }

    std::shared_ptr<engine::Resources> resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Instantiator> instantiator =
        std::make_shared<engine::Instantiator>(*resources, registry);
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 1.0 / 60.0};
    engine::PhysicsWorld world{engine};
    std::unique_ptr<engine::ParticleService> particles = engine::ParticleService::Install(engine);
    std::unique_ptr<engine::TweenService> tweens = engine::TweenService::Install(engine);
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<game::DrowselConfigs> configs = std::make_shared<game::DrowselConfigs>();
    engine::di::Container container;
    std::shared_ptr<engine::GameObject> root;
};

void AreaFrame(benchmark::State& state, const std::string& id) {
    Area area(id);
    for (auto _ : state) area.runner.Step();
    state.counters["objects"] =
        static_cast<double>(area.root->GetComponentsInChildren<engine::Transform>().size());
}

/// A frame of an area in play: each prop hit once by a pickable-layer object (pieces kept for good), the
/// roamers on their way.
void AreaFrameInPlay(benchmark::State& state, const std::string& id) {
    Area area(id);
    auto hitter = engine::GameObject::Create("Pickable");
    hitter->SetLayer(8);
    engine::Collision hit;
    hit.gameObject = hitter.get();
    const auto props = area.root->GetComponentsInChildren<game::Destructible>();
    for (auto* prop : props) {
        prop->unscaleDelay = 1e9f;
        prop->OnCollisionEnter(hit);
    }
    area.runner.RunFrames(30);
    for (auto _ : state) area.runner.Step();
    state.counters["props"] = static_cast<double>(props.size());
    state.counters["roamers"] =
        static_cast<double>(area.root->GetComponentsInChildren<game::NavMeshWanderer>().size());
}

/// Building the navigation mesh of an area from its static colliders, as happens when the area starts.
void NavMeshBuild(benchmark::State& state, const std::string& id) {
    Area area(id);
    auto* surface = area.root->GetComponent<corvela::NavMeshSurface>();
    if (!surface) return state.SkipWithError("the area has no NavMeshSurface");
    for (auto _ : state) benchmark::DoNotOptimize(surface->Rebuild());
    state.counters["triangles"] = static_cast<double>(corvela::NavMeshExtensions::Mesh().indices.size() / 3);
}

[[maybe_unused]] const bool registered = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    std::vector<std::string> ids;
    for (const auto& file :
         std::filesystem::directory_iterator(engine::Resources().Root() / "Levels" / "Generated"))
        if (file.path().extension() == ".json") ids.push_back(file.path().stem().string());
    std::sort(ids.begin(), ids.end());
    for (const auto& id : ids)
        benchmark::RegisterBenchmark(("AreaFrame/" + id).c_str(), AreaFrame, id)
            ->Unit(benchmark::kMicrosecond);
    for (const auto& id : ids) {
        std::ifstream file(engine::Resources().Root() / "Levels" / "Generated" / (id + ".json"));
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (text.find("\"Destructible\"") == std::string::npos) continue;
        benchmark::RegisterBenchmark(("AreaFrameInPlay/" + id).c_str(), AreaFrameInPlay, id)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("NavMeshBuild/" + id).c_str(), NavMeshBuild, id)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
