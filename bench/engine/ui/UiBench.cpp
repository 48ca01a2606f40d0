// Per-frame cost of the UI: laying out a full screen of 60 graphics and building its draw list, with
// nothing changed, with one element moving, and with the whole screen resized; and one raycast. Each runs
// at the screen's load and at 16 times it ("load" 16: 960 graphics), to show how the cost grows.
// Budget: 0.1 ms per frame for the static screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"

namespace {

using namespace engine;

/// A screen like the game's windows: a panel with rows of buttons (image + label) and icons, 60 graphics
/// for each unit of `load`.
struct Screen60 {
    Engine engine;
    EventSystem& events = EventSystem::Get(engine);
    std::shared_ptr<GameObject> canvas;
    RectTransform* moving = nullptr;
    UiRenderer renderer;
    FrameData frame;

    explicit Screen60(int load) {
        Scene& scene = engine.GetScenes().CreateScene("Bench");
        canvas = GameObject::Create("Canvas", scene);
        canvas->AddComponent<Canvas>();
        auto panel = GameObject::Create("Panel", canvas->GetTransform());
        auto& panelRect = panel->AddComponent<RectTransform>();
        panelRect.SetAnchors({0, 0}, {1, 1});
        panelRect.SetSizeDelta({-80, -160});
        panel->AddComponent<UiImage>().SetShape(ImageShape::Panel);
        panel->AddComponent<CanvasGroup>().SetAlpha(0.9f);
        int graphics = 1;
        for (int row = 0; graphics < 60 * load; ++row) {
            auto button = GameObject::Create("Button" + std::to_string(row), panel->GetTransform());
            auto& rect = button->AddComponent<RectTransform>();
            rect.SetAnchors({0.1f, 1}, {0.9f, 1});
            rect.SetPivot({0.5f, 1});
            rect.SetAnchoredPosition({0, -40.0f - 90.0f * row});
            rect.SetSizeDelta({0, 80});
            button->AddComponent<UiImage>().SetShape(ImageShape::RoundedRect);
            button->AddComponent<Button>();
            auto label = GameObject::Create("Label", button->GetTransform());
            auto& labelRect = label->AddComponent<RectTransform>();
            labelRect.SetAnchors({0, 0}, {1, 1});
            labelRect.SetSizeDelta({-40, 0});
            label->AddComponent<Text>().SetText("Level " + std::to_string(row + 1));
            auto icon = GameObject::Create("Icon", button->GetTransform());
            auto& iconRect = icon->AddComponent<RectTransform>();
            iconRect.SetAnchors({0, 0.5f}, {0, 0.5f});
            iconRect.SetSizeDelta({60, 60});
            icon->AddComponent<UiImage>().SetShape(ImageShape::Circle);
            graphics += 3;
            if (row == 0) moving = &rect;
        }
        Build();
    }

    void Build() {
        frame.ui.clear();
        renderer.BuildDrawList(events, frame);
    }
};

void BM_UiStaticScreen(benchmark::State& state) {
    Screen60 screen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        screen.Build();
        benchmark::DoNotOptimize(screen.frame.ui.data());
    }
    state.counters["elements"] = static_cast<double>(screen.frame.ui.size());
}
BENCHMARK(BM_UiStaticScreen)->Arg(1)->Arg(16)->ArgName("load");

void BM_UiOneElementMoving(benchmark::State& state) {
    Screen60 screen(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 100 ? 0 : x + 1;
        screen.moving->SetAnchoredPosition({x, -40});
        screen.Build();
        benchmark::DoNotOptimize(screen.frame.ui.data());
    }
}
BENCHMARK(BM_UiOneElementMoving)->Arg(1)->Arg(16)->ArgName("load");

void BM_UiScreenResized(benchmark::State& state) {
    Screen60 screen(static_cast<int>(state.range(0)));
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        screen.events.SetScreenSize(tall ? glm::vec2(1080, 2340) : glm::vec2(540, 960));
        screen.Build();
        benchmark::DoNotOptimize(screen.frame.ui.data());
    }
}
BENCHMARK(BM_UiScreenResized)->Arg(1)->Arg(16)->ArgName("load");

void BM_UiRaycast(benchmark::State& state) {
    Screen60 screen(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(screen.events.Raycast({540, 400}));
}
BENCHMARK(BM_UiRaycast)->Arg(1)->Arg(16)->ArgName("load");

}  // namespace
