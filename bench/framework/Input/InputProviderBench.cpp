// The pointer provider's cost per gesture: a press (which asks the UI whether it landed on it), moves
// raising drag steps, and a release, with a screen of UI elements beside the press point.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "framework/Input/InputInstaller.h"
#include "framework/Input/detail/InputProvider.h"

namespace {

// `state.range(0)` buttons on screen (none under the press), 8 moves per gesture.
void BM_GestureThroughProvider(benchmark::State& state) {
    engine::Engine engine;
    double now = 0.0;
    auto input = std::make_shared<engine::InputSystem>(engine::InputSystemDesc{[&now] { return now; }});
    engine::di::Container container;
    container.BindInstance(input);
    orvane::InputInstaller installer;
    installer.InjectMembers(container);
    installer.InstallBindings();
    container.Complete();
    auto provider = container.Resolve<orvane::IInputProvider>();

    engine::EventSystem::Get(engine);
    auto& scene = engine.GetScenes().CreateScene("Ui");
    auto canvas = engine::GameObject::Create("Canvas", scene);
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        auto button = engine::GameObject::Create("Button", canvas->GetTransform());
        auto& rect = button->AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(
            {static_cast<float>(i % 6) * 150.0f, 1200.0f + static_cast<float>(i / 6) * 60.0f});
        rect.SetSizeDelta({120, 50});
        button->AddComponent<engine::UiImage>();
        button->AddComponent<engine::Button>();
    }
    glm::vec2 sink{0.0f};
    auto drag = provider->OnDrag([&](const orvane::DragInfo& d) { sink += d.Delta(); });
    for (auto _ : state) {
        input->Events().InjectPointerDown({500, 1500});
        for (int m = 1; m <= 8; ++m) input->Events().InjectPointerMove({500.0f + m, 1500.0f - m});
        input->Events().InjectPointerUp({510, 1490});
        now += 0.5;
        input->Update();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GestureThroughProvider)->Arg(0)->Arg(60);

}  // namespace
