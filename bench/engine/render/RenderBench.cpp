// CPU side of a frame: describing it, culling and batching it, building its UI triangles. The GPU side
// is measured by `render-preview --bench` under a real context.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/detail/RenderQueue.h"
#include "engine/render/detail/UiGeometry.h"

namespace {

// Describe builds one synthetic frame from the five meshes a Scene registers, and the benchmarks
// hand such a frame to different stages: the render queue, the UI geometry builder or the whole
// null renderer. DescribeFrame and NullRendererFrame rebuild it inside the timed loop with an
// advancing time, while CullAndBatch and BuildUiGeometry build it once beforehand, so only their
// stage is timed. The draw items carry ids issued by the scene's library, so a stage that resolves
// meshes must be given that same library. Text measuring and rounded box building need no frame.
struct Scene {
    engine::MeshLibrary meshes;
    std::vector<engine::MeshId> kinds;
    Scene() {
        // Describe picks from this list with i % 5, so a shorter list would be indexed past its
        // end.
        kinds = {meshes.Get(engine::MeshDesc::RoundedBox(glm::vec3(0.8f), 0.12f)),
                 meshes.Get(engine::MeshDesc::Sphere(0.42f)),
                 meshes.Get(engine::MeshDesc::Capsule(0.3f, 1.0f)),
                 meshes.Get(engine::MeshDesc::Cylinder(0.35f, 0.8f)),
                 meshes.Get(engine::MeshDesc::Torus(0.32f, 0.12f))};
    }
};

/// 40 lit shadow casters in 8 materials, 500 billboards and a home screen's worth of UI, at 540x960.
engine::FrameData Describe(const Scene& scene, float seconds) {
    engine::FrameData frame;
    frame.camera.position = {0, 7.5f, 9.5f};
    frame.camera.view = glm::lookAt(frame.camera.position, glm::vec3(0, 0.5f, -2), glm::vec3(0, 1, 0));
    frame.camera.projection = glm::perspective(glm::radians(48.0f), 540.0f / 960.0f, 0.1f, 80.0f);
    frame.items.reserve(40);
    for (int i = 0; i < 40; ++i) {
        engine::DrawItem item;
        item.mesh = scene.kinds[static_cast<std::size_t>(i % 5)];
        // i % 8 gives eight reds from 0.2 to 0.9. The rim depends on the parity of i, which i % 8
        // already fixes, so the two together still make 8 materials, not 16.
        item.material.colour = {0.2f + 0.1f * static_cast<float>(i % 8), 0.5f, 0.6f, 1.0f};
        item.material.rim = i % 2 == 0 ? 0.5f : 0.0f;
        const int column = i % 8;
        const int row = i / 8;
        // Eight columns by five rows: item 13 is column 5, row 1, and stands at x = 1.8, z = -6.4.
        const glm::vec3 p{-4.2f + 1.2f * static_cast<float>(column), 0.5f,
                          -8.0f + 1.6f * static_cast<float>(row)};
        // Translating after rotating makes each item spin in place; adding i radians gives
        // neighbours different angles.
        item.model =
            glm::rotate(glm::translate(glm::mat4(1.0f), p), seconds + static_cast<float>(i), {0, 1, 0});
        item.shadow = true;
        frame.items.push_back(item);
    }
    frame.billboards.reserve(500);
    for (int i = 0; i < 500; ++i) {
        const float f = static_cast<float>(i);
        engine::Billboard b;
        // Sines of widely spaced angles scatter the billboards the same way on every run. fmod
        // wraps the height, which stays between 0.3 and 4.3 however large seconds grows.
        b.position = {std::sin(f * 12.9898f) * 5.0f, 0.3f + std::fmod(f * 0.37f + seconds, 4.0f),
                      -4.5f + std::cos(f * 78.233f) * 4.5f};
        b.size = 0.2f;
        b.shape = static_cast<engine::SpriteShape>(i % 4);
        b.rotation = seconds + f;
        frame.billboards.push_back(b);
    }
    for (int i = 0; i < 12; ++i) {
        engine::UiQuad quad;
        quad.position = {20.0f, 60.0f * static_cast<float>(i)};
        quad.size = {500.0f, 50.0f};
        quad.shape = static_cast<engine::UiShape>(i % 4);
        quad.radius = 20.0f;
        quad.fillAmount = i % 3 == 0 ? 0.6f : 1.0f;
        // The amount above uses the same i % 3, so the partly filled quads (0, 3, 6 and 9) all get
        // method value 0.
        quad.fillMethod = static_cast<engine::FillMethod>(i % 3);
        frame.ui.emplace_back(quad);
        engine::TextRun text;
        text.text = "Level " + std::to_string(i + 1) + " <color=#FF8A2A>Tap to play</color>";
        text.position = quad.position + glm::vec2(20.0f, 25.0f);
        text.size = i % 2 == 0 ? 24.0f : 40.0f;
        text.vAlign = engine::TextVAlign::Middle;
        text.bold = i == 0;
        frame.ui.emplace_back(text);
    }
    return frame;
}

void DescribeFrame(benchmark::State& state) {
    const Scene scene;
    float t = 0.0f;
    for (auto _ : state) {
        // Time changes only angles and heights, never the number of elements, so each iteration
        // describes an equal load.
        auto frame = Describe(scene, t += 0.016f);
        benchmark::DoNotOptimize(frame.items.data());
    }
}
BENCHMARK(DescribeFrame);

void CullAndBatch(benchmark::State& state) {
    Scene scene;  // the queue adds the levels of detail it picks to the scene's library
    const auto frame = Describe(scene, 1.0f);
    engine::RenderQueue queue;
    for (auto _ : state) {
        queue.Build(frame, scene.meshes);
        benchmark::DoNotOptimize(queue.Instances().data());
    }
    state.counters["batches"] = static_cast<double>(queue.Opaque().size());
    state.counters["billboards"] = static_cast<double>(queue.BillboardOrder().size());
}
BENCHMARK(CullAndBatch);

void BuildUiGeometry(benchmark::State& state) {
    const Scene scene;
    const auto frame = Describe(scene, 1.0f);
    auto font = engine::Font::LoadDefault();
    engine::UiGeometry ui;
    ui.Build(frame.ui, font.get());  // glyphs rasterised once, as after the first frame
    for (auto _ : state) {
        ui.Build(frame.ui, font.get());
        benchmark::DoNotOptimize(ui.Vertices().data());
    }
    state.counters["glyphs"] = ui.Glyphs();
}
BENCHMARK(BuildUiGeometry);

void MeasureText(benchmark::State& state) {
    auto font = engine::Font::LoadDefault();
    const std::string text = "Flick to <color=#FF8A2A><b>wake</b></color> every sleeper of the level at once";
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->Measure(text, 40.0f, false, 300.0f));
    }
}
BENCHMARK(MeasureText);

void NullRendererFrame(benchmark::State& state) {
    auto scene = std::make_shared<Scene>();
    // The aliasing constructor points at the scene's library but shares ownership of the whole
    // Scene, so the library lives as long as either pointer does.
    const std::shared_ptr<engine::MeshLibrary> meshes(scene, &scene->meshes);
    engine::NullRenderer renderer(meshes, engine::Font::LoadDefault());
    float t = 0.0f;
    for (auto _ : state) {
        // The timing includes Describe; DescribeFrame gives that share on its own.
        renderer.Render(Describe(*scene, t += 0.016f));
    }
}
BENCHMARK(NullRendererFrame);

void BuildRoundedBox(benchmark::State& state) {
    for (auto _ : state) {
        auto mesh = engine::BuildMesh(engine::MeshDesc::RoundedBox(glm::vec3(1.0f), 0.2f, 4));
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BuildRoundedBox);

}  // namespace
