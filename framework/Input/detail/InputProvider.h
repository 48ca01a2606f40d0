#pragma once
// The pointer layer over the game's input actions: it turns "Tap", "Hold" and "PointerMove" into the
// seven pointer events of IInputProvider. One action callback raises its events in a fixed order: a
// press raises OnPointerDown then OnDragStart, a move OnPointerMove then (while pressed) OnDrag, a
// release OnPointerUp then OnDragEnd. Every press starts a drag; there is no movement threshold.
#include <memory>
#include <optional>
#include <vector>

#include "InputActions.h"
#include "UiPressDetector.h"
#include "engine/core/Event.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/input/InputSystem.h"
#include "framework/Input/IInputProvider.h"

namespace orvane {

/// IInputProvider over engine::InputSystem, live from Initialize(). Main thread only.
class InputProvider final : public IInputProvider,
                            public engine::di::IInitializable,
                            public engine::di::IDisposable {
public:
    using Interfaces =
        engine::di::TypeList<IInputProvider, engine::di::IInitializable, engine::di::IDisposable>;
    static auto Inject() { return engine::di::Members(&InputProvider::inputSystem); }

    /// Loads the actions, subscribes to them and enables them.
    void Initialize() override;
    /// Drops the actions without raising anything.
    void Dispose() override;

    engine::Subscription OnTap(std::function<void(glm::vec2)> handler) override {
        return onTap.Subscribe(std::move(handler));
    }
    engine::Subscription OnPointerDown(std::function<void(glm::vec2)> handler) override {
        return onPointerDown.Subscribe(std::move(handler));
    }
    engine::Subscription OnPointerMove(std::function<void(glm::vec2)> handler) override {
        return onPointerMove.Subscribe(std::move(handler));
    }
    engine::Subscription OnPointerUp(std::function<void(glm::vec2)> handler) override {
        return onPointerUp.Subscribe(std::move(handler));
    }
    engine::Subscription OnDragStart(std::function<void(const DragInfo&)> handler) override {
        return onDragStart.Subscribe(std::move(handler));
    }
    engine::Subscription OnDrag(std::function<void(const DragInfo&)> handler) override {
        return onDrag.Subscribe(std::move(handler));
    }
    engine::Subscription OnDragEnd(std::function<void(const DragInfo&)> handler) override {
        return onDragEnd.Subscribe(std::move(handler));
    }

    bool IsEnabled() const override { return isEnabled; }
    glm::vec2 PointerPosition() const override;
    void Enable() override;
    void Disable() override;

    /// The drag in progress, if any.
    const std::optional<DragInfo>& CurrentDrag() const { return drag; }
    /// True between a gameplay press and its end.
    bool IsHolding() const { return isHolding; }

private:
    InputActions& Actions();
    void StartDrag(glm::vec2 position);
    void TryRegisterDrag(glm::vec2 position);
    void EndDrag(glm::vec2 position);
    bool PressOnUi() const { return inputSystem->IsPointerOverUi(); }

    std::shared_ptr<engine::InputSystem> inputSystem;
    std::unique_ptr<InputActions> input;
    std::unique_ptr<detail::UiPressDetector> uiPresses;
    std::vector<engine::Subscription> subscriptions;

    engine::Event<glm::vec2> onTap;
    engine::Event<glm::vec2> onPointerDown;
    engine::Event<glm::vec2> onPointerMove;
    engine::Event<glm::vec2> onPointerUp;
    engine::Event<const DragInfo&> onDragStart;
    engine::Event<const DragInfo&> onDrag;
    engine::Event<const DragInfo&> onDragEnd;

    std::optional<DragInfo> drag;
    bool isHolding = false;
    /// The press in progress landed on the UI: its release is the UI's too.
    bool pressTakenByUi = false;
    bool isEnabled = false;
};

}  // namespace orvane
