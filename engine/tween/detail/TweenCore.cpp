/*
 * Keeps the clock of a tween: first the delay, then whole loops, then the position inside the
 * current loop. AdvanceBy is the only path that moves forward and fires the step callbacks;
 * AdvanceTo and Complete feed it, while SeekBackward sets the clock directly and stays silent.
 * Subclasses turn the clock into values through Apply. Callbacks may control the tween that is
 * calling them, so stepping code compares `epoch` after them and stops when it has changed.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

int TweenCore::EffectiveLoops() const {
    if (loops < 0) return parent != nullptr ? 1 : -1;
    return std::max(loops, 1);
}

// A delay of 0.5 and three loops of 2 seconds give 6.5.
float TweenCore::Span() const {
    const int n = EffectiveLoops();
    if (n < 0) return kInfinity;
    return delay + static_cast<float>(n) * LoopDuration();
}

float TweenCore::AbsoluteTime() const {
    if (!delayDone) return delayElapsed;
    return delay + static_cast<float>(loopIndex) * LoopDuration() + position;
}

int TweenCore::CompletedLoops() const {
    // loopIndex stays on the last loop at completion, so three finished loops leave it at 2 and
    // the result is 3.
    return state == State::Complete ? loopIndex + 1 : loopIndex;
}

float TweenCore::LinearFraction(float at, int loop) const {
    const float d = LoopDuration();
    float f = d > 0.0f ? at / d : 1.0f;
    if (loopType == LoopType::Yoyo && (loop & 1) != 0) f = 1.0f - f;
    return f;
}

// One large step is split at every boundary. With delay 0.5, three loops of 1 second and dt 2.7,
// 2.2 seconds remain after the delay: loops 0 and 1 are applied at their exact ends, then loop 2
// at 0.2.
void TweenCore::AdvanceBy(float dt, bool callbacks) {
    if (state != State::Playing) return;
    const unsigned e = epoch;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        dt = delayElapsed - delay;
        delayElapsed = delay;
        delayDone = true;
        if (!started) {
            started = true;
            Begin();
            if (epoch != e) return;
            if (callbacks) {
                Fire(onStart);
                if (epoch != e) return;
            }
        }
    }
    const float d = LoopDuration();
    const int n = EffectiveLoops();
    position += dt;
    for (;;) {
        // A zero-length endless tween would never leave this loop; it completes at once instead.
        const bool last = n < 0 ? !(d > 0.0f) : loopIndex + 1 >= n;
        if (position < d) {
            Apply(position, loopIndex, callbacks, false);
            if (epoch != e) return;
            if (callbacks) Fire(onUpdate);
            return;
        }
        Apply(d, loopIndex, callbacks, true);
        if (epoch != e) return;
        if (last) {
            position = d;
            state = State::Complete;
            if (callbacks) {
                Fire(onUpdate);
                if (epoch != e) return;
                Fire(onStepComplete);
                if (epoch != e) return;
                Fire(onComplete);
                if (epoch != e) return;
            }
            // A child is kept when it completes, since its sequence may loop or play backwards and
            // need it again.
            if (autoKill && parent == nullptr) Kill();
            return;
        }
        position -= d;
        ++loopIndex;
        if (callbacks) {
            Fire(onStepComplete);
            if (epoch != e) return;
        }
        if (loopType != LoopType::Yoyo) {
            OnLoopRestart();
            if (epoch != e) return;
        }
    }
}

void TweenCore::AdvanceTo(float time, bool callbacks) {
    if (state != State::Playing) return;
    const float now = AbsoluteTime();
    // The second condition lets a child without a delay start at time 0, where no time has passed
    // yet.
    if (time > now || (!delayDone && time >= now)) AdvanceBy(time - now, callbacks);
}

void TweenCore::SeekBackward(float time) {
    if (!started || state == State::Killed) return;
    // A completed child has to play again, or later forward steps would skip it.
    state = State::Playing;
    if (time < delay) {
        delayDone = false;
        delayElapsed = std::max(time, 0.0f);
        position = 0.0f;
        loopIndex = 0;
        ApplyStartValues();
        return;
    }
    delayDone = true;
    delayElapsed = delay;
    const float d = LoopDuration();
    const int n = std::max(EffectiveLoops(), 1);
    const float t = time - delay;
    if (!(d > 0.0f)) {
        loopIndex = n - 1;
        position = 0.0f;
    } else {
        // With loops of 2 seconds and t = 5, k is 2 and the position is 1.
        const int k = static_cast<int>(std::floor(t / d));
        if (k >= n) {
            loopIndex = n - 1;
            position = d;
        } else {
            loopIndex = std::max(k, 0);
            position = std::clamp(t - static_cast<float>(loopIndex) * d, 0.0f, d);
        }
    }
    Apply(position, loopIndex, false, position >= d);
}

void TweenCore::Complete() {
    if (state == State::Killed || state == State::Complete) return;
    ++epoch;
    // An endless tween ends with the loop it is in: at loopIndex 4 it gets 5 loops, which makes
    // the current one the last.
    if (loops < 0 && parent == nullptr) loops = loopIndex + 1;
    state = State::Playing;
    AdvanceBy(kInfinity, true);
}

void TweenCore::Rewind() {
    if (state == State::Killed) return;
    ++epoch;
    if (started) ApplyStartValues();
    delayDone = false;
    delayElapsed = 0.0f;
    position = 0.0f;
    loopIndex = 0;
    state = State::Paused;
}

void TweenCore::Kill() {
    if (state == State::Killed) return;
    // Set before any callback runs, so a nested Kill returns at once.
    state = State::Killed;
    ++epoch;
    OnKilled();
    Callback last = std::move(onKill);
    onKill = nullptr;
    onStart = onUpdate = onStepComplete = onComplete = nullptr;
    Fire(last);
}

void TweenCore::ClearCallbacks() {
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

void TweenCore::Release() {
    ClearCallbacks();
}

}  // namespace engine::detail
