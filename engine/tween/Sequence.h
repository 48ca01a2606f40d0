#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween. Build it right after creating it:
// once it has started (its first manager update) it cannot be changed. Added tweens are owned and
// controlled by the sequence from then on; configure them before adding them.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

/// Handle to a sequence created by TweenManager::CreateSequence(); all Tween controls apply to it as a whole.
class Sequence : public Tween {
public:
    /// A handle that refers to no sequence.
    Sequence() = default;

    /// Places `tween` at the current end of the timeline. Throws std::logic_error when the tween already
    /// started, is in another sequence, is this sequence, or when this sequence already started.
    Sequence& Append(const Tween& tween);
    /// Places `tween` at the same time as the last tween, interval or callback added.
    Sequence& Join(const Tween& tween);
    /// Places `tween` at `atSeconds` from the timeline's start, overlapping whatever plays there.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Extends the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    /// Calls `callback` when playback reaches the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Calls `callback` when playback reaches `atSeconds`.
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    friend class TweenManager;
};

}  // namespace engine
