#pragma once
// A handle to one running tween or sequence. The TweenManager owns the animation; the handle only
// refers to it, so it may be copied freely and may outlive the tween: once the tween has been killed
// (explicitly, by target, or automatically after completing) every control call is ignored and every
// query reports an inactive tween. Main thread only, like the manager that runs it.
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenCore;
}

/// How a tween plays its loops after the first one.
enum class LoopType {
    Restart,      ///< every loop goes from the start value to the end value again
    Yoyo,         ///< odd loops play backwards, from the end value to the start value
    Incremental,  ///< every loop continues from where the previous one ended (sequences: as Restart)
};

/// Handle to a tween created by a TweenManager; default-constructed handles refer to nothing.
class Tween {
public:
    /// A handle that refers to no tween; every call is ignored.
    Tween() = default;

    /// True while the tween exists: not killed, and not auto-killed after completing.
    bool IsActive() const;
    /// True while the tween is active, not paused and not complete (also while waiting for its delay).
    bool IsPlaying() const;
    /// True once the tween reached its end (tweens with auto-kill off stay complete and active).
    bool IsComplete() const;
    /// True when this tween was added to a sequence; its sequence then controls it.
    bool IsNested() const;
    /// Loops played to the end so far.
    int CompletedLoops() const;
    /// Seconds of one loop, or of all loops with `includeLoops` (infinity for endless loops); delay excluded.
    float Duration(bool includeLoops = false) const;
    /// The opaque key this tween was tagged with (nullptr when none).
    const void* Target() const;

    /// Easing curve (default OutQuad for tweens, Linear for sequences). Punch and shake play linearly.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting; the start value is read when the delay is over.
    Tween& SetDelay(float seconds);
    /// Number of loops (1 = play once, -1 = endless) and how each loop plays. An endless tween inside a
    /// sequence plays one loop there.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// true: advance on unscaled time (pauses and slow motion do not affect it); false: scaled time
    /// (default).
    Tween& SetUpdate(bool unscaled);
    /// Tags the tween with an opaque key (usually the address of the animated object) for KillByTarget and
    /// IsTweening. Keeps no reference to what the key points to.
    Tween& SetTarget(const void* key);
    /// true (default): the tween is killed right after completing. false: it stays for Rewind/Restart.
    Tween& SetAutoKill(bool autoKill);
    /// Makes the end value an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);

    /// Called once, the first time the tween starts playing (after its delay).
    Tween& OnStart(std::function<void()> callback);
    /// Called after every step that applied a value.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called each time a loop reaches its end, the last loop included.
    Tween& OnStepComplete(std::function<void()> callback);
    /// Called once when the last loop ends (or Complete() is called).
    Tween& OnComplete(std::function<void()> callback);
    /// Called once when the tween is killed; nothing of this tween is called afterwards.
    Tween& OnKill(std::function<void()> callback);

    /// Stops and removes the tween; with `complete` it first jumps to the end (OnComplete runs). Safe from
    /// inside any of its own or other tweens' callbacks.
    void Kill(bool complete = false);
    /// Jumps to the end value now and calls OnComplete (an endless tween ends its current loop).
    void Complete();
    /// Puts the values back to where they were when the tween started and pauses it (delay included).
    void Rewind();
    /// Rewinds and plays again from the start.
    void Restart();
    /// Stops advancing until Play(); values stay where they are.
    void Pause();
    /// Resumes a paused tween.
    void Play();

    /// Same tween.
    bool operator==(const Tween& other) const { return core == other.core; }

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core;

    friend class TweenManager;
    friend class Sequence;
};

}  // namespace engine
