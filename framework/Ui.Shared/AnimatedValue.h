#pragma once
// A number label that counts to its new value instead of jumping (coins, a score, a level reached). Main
// thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

namespace corvela {

/// A counting label.
class AnimatedValue final : public engine::Component {
public:
    /// Content: the label showing the number (the Text on this object when unset).
    engine::Text* text = nullptr;
    /// Content: seconds one count takes (scaled time).
    float speed = 1.0f;

    /// The value counted to.
    int Value() const { return amount; }
    /// Counts to `v`: Add(v - Value()).
    void SetValue(int v) { Add(v - amount); }
    /// The number shown now.
    int Shown() const { return curValue; }
    /// Adds `value` and counts from the number shown to the new total; a count still running finishes at
    /// once first. Ignored once the component is destroyed.
    void Add(int value);
    /// Seconds a count takes.
    float TimeToAnimate() const { return speed; }
    /// Called each time a count reaches its end.
    engine::Subscription AnimationComplete(std::function<void()> handler) {
        return animationComplete.Subscribe(std::move(handler));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(int number);

    int amount = 0;
    int curValue = 0;
    engine::Event<> animationComplete;
};

}  // namespace corvela
