#pragma once
// The splash service and its views. The service finds the one splash view of the loaded scenes at Init().
#include <functional>
#include <memory>

#include "engine/core/Component.h"

namespace game {

/// A concrete splash picture: shows and removes itself, calling `onComplete` when done (or never).
class SplashView : public engine::Component {
public:
    virtual void Init() = 0;
    virtual void Show(std::function<void()> onComplete, float duration) = 0;
    virtual void Remove(std::function<void()> onComplete, float duration) = 0;
};

/// Activates and deactivates its object; ignores durations and never calls `onComplete`.
class SimpleSplash final : public SplashView {
public:
    void Init() override {}
    void Show(std::function<void()> onComplete, float duration) override;
    void Remove(std::function<void()> onComplete, float duration) override;
};

class ISplash {
public:
    virtual ~ISplash() = default;
    virtual void Init() = 0;
    virtual void Show(std::function<void()> onComplete, float duration) = 0;
    virtual void Remove(std::function<void()> onComplete, float duration) = 0;
};

class Splash final : public ISplash {
public:
    /// Finds the one SplashView among the loaded scenes; throws when there is none.
    void Init() override;
    void Show(std::function<void()> onComplete, float duration) override;
    void Remove(std::function<void()> onComplete, float duration) override;
    void Show(float duration) {
        Show([] {}, duration);
    }
    void Remove(float duration) {
        Remove([] {}, duration);
    }

private:
    SplashView& View();
    std::weak_ptr<SplashView> splashView;
};

}  // namespace game
