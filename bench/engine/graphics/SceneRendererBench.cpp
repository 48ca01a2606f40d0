// The CPU side of a frame of the measuring scene (40 lit objects, 500 billboards): collecting FrameData
// from the scenes alone, and that plus the null renderer's culling and batching.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/NullRenderer.h"

namespace {

using engine::MeshDesc;

// The member order matters: the null renderer is built from the mesh library, and the scene
// renderer from the engine and both of those. Members are initialised from top to bottom and
// destroyed in reverse, so the renderer goes before what it was given.
struct BenchScene {
    engine::Engine engine;
    std::shared_ptr<engine::MeshLibrary> meshes = std::make_shared<engine::MeshLibrary>();
    std::shared_ptr<engine::NullRenderer> null = std::make_shared<engine::NullRenderer>(meshes);
    engine::SceneRenderer renderer{engine, null, meshes};

    // Builds the whole scene once, outside the timed loops. The particle callback captures this,
    // so a BenchScene must stay where it was constructed; the benchmarks keep it as a local
    // variable.
    BenchScene() {
        auto& scene = engine.GetScenes().CreateScene("Bench");
        auto camera = engine::GameObject::Create("Main Camera", scene);
        camera->SetTag("MainCamera");
        camera->GetTransform().SetLocalPosition({0, 7, -10});
        // Comes after the position is set, because the direction to the target depends on where
        // the camera stands.
        camera->GetTransform().LookAt({0, 0, 2});
        camera->AddComponent<engine::Camera>();
        engine::GameObject::Create("Key Light", scene)->AddComponent<engine::Light>();
        const MeshDesc shapes[] = {MeshDesc::RoundedBox({0.8f, 0.8f, 0.8f}, 0.12f), MeshDesc::Sphere(0.4f),
                                   MeshDesc::Capsule(0.3f, 1.1f), MeshDesc::Cylinder(0.35f, 0.7f)};
        // Objects sit in small hierarchies, as content does: a parent with a few children.
        for (int group = 0; group < 10; ++group) {
            auto parent = engine::GameObject::Create("Group " + std::to_string(group), scene);
            // Two rows of five groups: x runs from -4 to 4 in steps of 2, and z is 0 or 3. Group 7
            // stands at x = 0, z = 3.
            parent->GetTransform().SetLocalPosition(
                {static_cast<float>(group % 5) * 2.0f - 4.0f, 0.0f, static_cast<float>(group / 5) * 3.0f});
            for (int i = 0; i < 4; ++i) {
                auto child = engine::GameObject::Create("Object", parent->GetTransform());
                // Relative to the parent, so finding a world position takes the hierarchy into
                // account. The last child of group 7 ends up at (1.5, 0.5, 3).
                child->GetTransform().SetLocalPosition({static_cast<float>(i) * 0.5f, 0.5f, 0.0f});
                auto& mesh = child->AddComponent<engine::MeshRenderer>();
                // Each group gets all four shapes, starting one further along than the group
                // before, so every shape is used by ten objects.
                mesh.SetMesh(shapes[(group + i) % 4]);
                mesh.castShadow = true;
            }
        }
        // Stands in for a particle system: whenever it is called it appends 500 billboards. Their
        // heights lie between 1 and 4 and their z is fixed, while x sways within 5 units of the
        // centre as the frame number grows.
        renderer.SetParticleSource([this](std::vector<engine::Billboard>& out) {
            const float t = static_cast<float>(frame);
            for (int i = 0; i < 500; ++i) {
                const float f = static_cast<float>(i);
                out.push_back(
                    {{std::sin(f + t * 0.01f) * 5.0f, 1.0f + std::fmod(f * 0.37f, 3.0f), std::cos(f) * 5.0f},
                     0.2f,
                     glm::vec4(1.0f),
                     f,
                     engine::SpriteShape::LetterZ});
            }
        });
    }
    // Read by the particle callback and advanced by the benchmarks before each frame, so the
    // billboards move from one iteration to the next.
    int frame = 0;
};

void BM_BuildFrame(benchmark::State& state) {
    BenchScene bench;
    // Kept across iterations, so BuildFrame is given the same object every time, as a running game
    // could do, rather than a newly constructed one.
    engine::FrameData frame;
    for (auto _ : state) {
        ++bench.frame;
        bench.renderer.BuildFrame(frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(frame.items.size());
    state.counters["billboards"] = static_cast<double>(frame.billboards.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// Covers everything BM_BuildFrame does plus the null renderer's work; subtracting that result
// gives the cost of culling and batching.
void BM_BuildAndRenderWithNullRenderer(benchmark::State& state) {
    BenchScene bench;
    for (auto _ : state) {
        ++bench.frame;
        bench.renderer.RenderFrame();
    }
    // Read after the loop, so these figures describe the renderer's state after the last frame.
    state.counters["visible"] = bench.null->Stats().visibleItems;
    state.counters["batches"] = bench.null->Stats().opaqueBatches;
}
BENCHMARK(BM_BuildAndRenderWithNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
