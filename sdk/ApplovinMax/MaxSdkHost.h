#pragma once
// Runs the stand-in SDK in the game: advances it every frame by unscaled time (so its callbacks arrive on
// the main thread) and shows its advertisements as a full-screen overlay above every other canvas, with a
// countdown, and a close control once the advertisement may be closed.
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "sdk/ApplovinMax/IAdDisplay.h"
#include "sdk/ApplovinMax/MaxSdk.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace sdk::applovin {

/// Put on a persistent object; Attach() the SDK it drives. Main thread only.
class MaxSdkHost final : public engine::Component, public IAdDisplay {
public:
    /// Above the game's canvases (their sort orders stay below 1000).
    static constexpr int OverlaySortOrder = 1000;

    /// Drives `sdk` from now on (kept weakly: the SDK owns its display).
    void Attach(const std::shared_ptr<MaxSdk>& sdk) { this->sdk = sdk; }

    void Present(const AdPresentation& presentation, std::function<void()> close) override;
    void Update(double secondsLeft, bool closable) override;
    void Dismiss() override;

    /// The overlay on screen, or null.
    engine::GameObject* Overlay() const { return overlay.get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::weak_ptr<MaxSdk> sdk;
    std::shared_ptr<engine::GameObject> overlay;
    engine::Text* countdown = nullptr;
    engine::GameObject* closeControl = nullptr;
    engine::Subscription closeClicked;
    std::function<void()> close;
};

}  // namespace sdk::applovin
