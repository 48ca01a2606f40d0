#pragma once
// Internal: the time stepping shared by every tween and sequence (delay, loops, callbacks, completion).
// Subclasses only say how long one loop is and how to apply the value at a point of a loop.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

class SequenceCore;

// Callbacks are fired through a shared copy so that a callback may replace or clear itself (or kill its
// tween, which clears all of them) while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;

// A callback in the shared form above; an empty function stays empty (nothing to fire).
inline Callback WrapCallback(std::function<void()> callback) {
    if (!callback) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

// A time past every end: advancing to it completes whatever is running.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class TweenCore {
public:
    enum class State { Playing, Paused, Complete, Killed };

    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    const void* target = nullptr;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Run state.
    SequenceCore* parent = nullptr;
    State state = State::Playing;
    bool delayDone = false;
    bool started = false;  // start values read and OnStart fired
    float delayElapsed = 0.0f;
    float position = 0.0f;  // seconds into the current loop
    int loopIndex = 0;
    // Bumped by every control operation; a stepping loop that sees it change after a callback stops, so
    // a callback that kills, completes or rewinds its own tween never leaves a half-finished step behind.
    unsigned epoch = 0;

    bool IsAlive() const { return state != State::Killed; }
    /// Seconds of one loop.
    virtual float LoopDuration() const = 0;
    /// Loops this tween plays: endless (-1) only at the top level, one loop inside a sequence.
    int EffectiveLoops() const;
    /// Delay plus all loops; infinity when endless.
    float Span() const;
    /// Seconds since the tween was first advanced, delay included.
    float AbsoluteTime() const;
    int CompletedLoops() const;

    /// Moves forward by `dt` seconds (infinity: to the end), applying values and, with `callbacks`,
    /// firing the callbacks crossed on the way.
    void AdvanceBy(float dt, bool callbacks);
    /// Moves forward to `time` seconds since start when that is ahead (used by sequences).
    void AdvanceTo(float time, bool callbacks);
    /// Puts values where they are at `time` seconds since start without firing callbacks (sequences
    /// playing backwards). Does nothing before the tween first started.
    void SeekBackward(float time);

    void Complete();
    void Rewind();
    void Kill();
    /// Drops every callback of this tween (and of its children) without calling any.
    virtual void ClearCallbacks();
    /// Drops getters, setters and callbacks once nobody can be inside them any more.
    virtual void Release();
    /// True when this tween or a tween it contains is tagged with `key`.
    virtual bool Involves(const void* key) const { return key != nullptr && target == key; }
    /// Appends the keys this tween and the tweens it contains are tagged with to `keys` (repeats included).
    virtual void CollectTargets(std::vector<const void*>& keys) const {
        if (target != nullptr) keys.push_back(target);
    }

protected:
    /// Reads start values; called once, when the delay first ends.
    virtual void Begin() {}
    /// Applies the value at `position` seconds into loop `loop`. `atLoopEnd` marks the exact end of a loop.
    virtual void Apply(float position, int loop, bool callbacks, bool atLoopEnd) = 0;
    /// A new loop of a restarting tween begins (sequences put their children back to the start).
    virtual void OnLoopRestart() {}
    /// Values go back to the start (Rewind, or a parent sequence restarting a loop).
    virtual void ApplyStartValues() { Apply(0.0f, 0, false, false); }
    virtual void OnKilled() {}

    /// Progress 0..1 through a loop, yoyo mirroring odd loops, before easing.
    float LinearFraction(float position, int loop) const;
    /// LinearFraction through the tween's ease.
    float Fraction(float position, int loop) const { return ApplyEase(ease, LinearFraction(position, loop)); }
    static void Fire(const Callback& callback) {
        if (callback) {
            // The copy is the point: it keeps the function alive if the call replaces or clears `callback`.
            Callback keep = callback;  // NOLINT(performance-unnecessary-copy-initialization)
            (*keep)();
        }
    }

    friend class SequenceCore;
};

}  // namespace engine::detail
