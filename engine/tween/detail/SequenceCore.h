#pragma once
// Internal: a sequence's timeline. Children are driven by absolute time within the sequence; callbacks fire
// when playback crosses their time going forwards.
#include <limits>
#include <memory>
#include <vector>

#include "TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Item {
        std::shared_ptr<TweenCore> tween;  // or
        Callback callback;
        float start = 0.0f;
    };

    /// Validates and places a child at `at` seconds; throws std::logic_error with the caller's mistake.
    void Place(const std::shared_ptr<TweenCore>& child, float at);
    void PlaceCallback(Callback callback, float at);
    void AppendInterval(float seconds);

    float End() const { return duration; }
    float LastPlaced() const { return lastPlaced; }

    float LoopDuration() const override { return duration; }
    bool Involves(const void* key) const override;
    void CollectTargets(std::vector<const void*>& keys) const override;
    void ClearCallbacks() override;
    void Release() override;

protected:
    void Begin() override;
    void Apply(float at, int loop, bool callbacks, bool atLoopEnd) override;
    void OnLoopRestart() override;
    void ApplyStartValues() override;
    void OnKilled() override;

private:
    void RequireNotStarted() const;

    std::vector<Item> items;
    float duration = 0.0f;
    float lastPlaced = 0.0f;
    float lastTime = -std::numeric_limits<float>::infinity();
};

}  // namespace engine::detail
