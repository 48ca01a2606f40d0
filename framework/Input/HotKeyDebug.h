#pragma once
// The registry of debug hot keys.
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "engine/input/InputSystem.h"
#include "framework/Input/DebugActions.h"

namespace orvane {

/// Registers hot keys.
class IHotKeyDebug {
public:
    virtual ~IHotKeyDebug() = default;
    /// Fills the action's injected members from the container (when one is bound) and keeps it, after those
    /// registered before.
    virtual void RegisterAction(std::shared_ptr<DebugAction> action) = 0;
};

/// Keeps the registered hot keys and runs those used this frame. Development builds poll them every frame
/// (so Ctrl+Alt+key works while testing); release builds never do, and hot keys there stay inert.
class HotKeyDebug final : public IHotKeyDebug, public engine::di::ITickable {
public:
    using Interfaces = engine::di::TypeList<IHotKeyDebug, engine::di::ITickable>;
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&HotKeyDebug::container), &HotKeyDebug::inputSystem);
    }

    /// Whether Tick() polls the hot keys; true in development builds.
    static bool PollsEveryFrame();

    void RegisterAction(std::shared_ptr<DebugAction> action) override;
    /// Invokes the action of every registered hot key triggered this frame, in registration order.
    void UpdateActions();
    void Tick() override;

    const std::vector<std::shared_ptr<DebugAction>>& Actions() const { return actions; }

private:
    std::shared_ptr<engine::di::Container> container;
    std::shared_ptr<engine::InputSystem> inputSystem;
    std::vector<std::shared_ptr<DebugAction>> actions;
};

}  // namespace orvane
