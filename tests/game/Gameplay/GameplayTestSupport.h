/*
 * Gives gameplay tests a world in which time passes only as frames are run. The fixture's SetUp
 * switches the shared timers to manual mode and hooks them to the runner, so running frames moves
 * both the engine and the timers. It then declares the level signals and binds the bus and configs
 * in the container, from which Make injects new components. Tests change the same configs object
 * through the fixture and drive input by raising events on the fake provider. TearDown puts the
 * process-wide helpers back.
 */
#pragma once
// An engine on the virtual clock (timers on the same clock), a container with the signal bus and the
// gameplay configs, and helpers to make injected components.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/async/Timers.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenService.h"
#include "framework/AsyncTools/AsyncTools.h"
#include "framework/AsyncTools/NextFrameHelper.h"
#include "framework/Input/IInputProvider.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/ILevelViewProvider.h"
#include "game/LevelBased/LevelSignals.h"

namespace gameplay_tests {

/// Hands out whatever view the test puts in it.
class FixedViewProvider final : public game::ILevelViewProvider {
public:
    game::DrowselLevelView* GetDrowselLevelView() const override { return view; }
    void FindLevelView() override {}
    // Not owned, and null until a test sets it; FindLevelView leaves it alone.
    game::DrowselLevelView* view = nullptr;
};

/// Stands in for the pointer provider: tests raise its drag events.
class FakeInput final : public orvane::IInputProvider {
public:
    engine::Subscription OnTap(std::function<void(glm::vec2)> h) override {
        return points.Subscribe(std::move(h));
    }
    engine::Subscription OnPointerDown(std::function<void(glm::vec2)> h) override {
        return points.Subscribe(std::move(h));
    }
    engine::Subscription OnPointerMove(std::function<void(glm::vec2)> h) override {
        return points.Subscribe(std::move(h));
    }
    engine::Subscription OnPointerUp(std::function<void(glm::vec2)> h) override {
        return points.Subscribe(std::move(h));
    }
    engine::Subscription OnDragStart(std::function<void(const orvane::DragInfo&)> h) override {
        return start.Subscribe(std::move(h));
    }
    engine::Subscription OnDrag(std::function<void(const orvane::DragInfo&)> h) override {
        return move.Subscribe(std::move(h));
    }
    engine::Subscription OnDragEnd(std::function<void(const orvane::DragInfo&)> h) override {
        return end.Subscribe(std::move(h));
    }
    bool IsEnabled() const override { return enabled; }
    glm::vec2 PointerPosition() const override { return {}; }
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }

    /// Press at `from`, release at `to`.
    void Swipe(glm::vec2 from, glm::vec2 to, engine::HeadlessRunner& runner, int frames) {
        // No move event is raised: handlers see a start, then the given number of frames, then an
        // end built from that same start. The enabled flag is not consulted.
        const auto drag = orvane::DragInfo::CreateInitialDrag(from);
        start.Raise(drag);
        runner.RunFrames(frames);
        end.Raise(orvane::DragInfo::UpdateDrag(drag, to));
    }

    // Tap, down, move and up handlers all subscribe to this one event, so a single raise reaches
    // all four kinds.
    engine::Event<glm::vec2> points;
    engine::Event<const orvane::DragInfo&> start, move, end;
    bool enabled = true;
};

// A new fixture is built for each test, but the timers and async helpers are static and carry
// over, so SetUp and TearDown must bracket them. A derived SetUp has to call this one before using
// the container.
class GameplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        corvela::NextFrameHelper::Reset();
        engine::Timers::Shared().SetMode(engine::Timers::Mode::Manual);
        corvela::AsyncTools::Initialize(&engineInstance.GetMainQueue());
        corvela::NextFrameHelper::Initialize();
        // The shared clock may already stand past zero, so its present value is the base. A runner
        // time of 1.5 s moves it to base + 1500 ms. The base must be read after the switch to
        // manual mode.
        hook = runner.OnBeforeFrame([base = engine::Timers::Shared().Now()](double seconds) {
            engine::Timers::Shared().AdvanceTo(base + static_cast<int64_t>(seconds * 1000.0));
        });
        tweens = engine::TweenService::Install(engineInstance);
        bus->DeclareSignal<game::CharacterAwakened>();
        bus->DeclareSignal<game::CharacterFallAsleep>();
        bus->DeclareSignal<game::LevelStarted>();
        bus->DeclareSignal<game::LevelEnding>();
        bus->DeclareSignal<game::LevelCompleting>();
        container.BindInstance(bus);
        container.BindInstance(configs);
    }
    void TearDown() override {
        // Dropped first, so no frame can advance the timers by hand once they are back on real
        // time.
        hook = {};
        engine::Timers::Shared().SetMode(engine::Timers::Mode::RealTime);
        corvela::NextFrameHelper::Reset();
    }

    /// A new object carrying T, injected before its Awake.
    template <class T>
    T& Make(const std::string& name, engine::Transform* parent = nullptr) {
        auto object = parent ? engine::GameObject::Create(name, *parent) : engine::GameObject::Create(name);
        // Inactive before the component is added: on an active object Awake would run before
        // Inject had filled its dependencies.
        object->SetActive(false);
        auto& component = object->template AddComponent<T>();
        container.Inject(component);
        object->SetActive(true);
        return component;
    }
    /// Scaled seconds since the first frame.
    double Now() const { return engineInstance.GetTime().ScaledTime(); }
    /// Counts firings of S from now on.
    template <class S>
    std::shared_ptr<int> Count() {
        auto n = std::make_shared<int>(0);
        // The handler shares ownership of the counter, and the stored subscription keeps it
        // listening until the fixture is destroyed.
        subscriptions.push_back(bus->SubscribeScoped<S>([n](const S&) { ++*n; }));
        return n;
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the runner
    // that refers to it.
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance, 0.02};
    engine::Subscription hook;
    std::unique_ptr<engine::TweenService> tweens;
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<game::DrowselConfigs> configs = std::make_shared<game::DrowselConfigs>();
    engine::di::Container container;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace gameplay_tests
