/*
 * Builds one timeline out of tweens and callbacks and plays it as a single tween. Items are
 * checked and added before playback starts, and each one may lengthen the whole. The base class
 * then steps the sequence like any other tween, and Apply turns loop time into timeline time and
 * drives each child to its own offset. The timeline time of the previous step, kept in lastTime,
 * decides the direction of play and which callbacks were crossed. Killing, clearing and releasing
 * pass down to the children.
 */
#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::detail {

// Begin sorts the items only once, so a later addition could sit out of order. Waiting out the
// delay already counts as started.
void SequenceCore::RequireNotStarted() const {
    if (state == State::Killed) throw std::logic_error("Sequence: cannot add to a killed sequence");
    if (started || delayElapsed > 0.0f)
        throw std::logic_error("Sequence: cannot add to a sequence that already started");
}

void SequenceCore::Place(const std::shared_ptr<TweenCore>& child, float at) {
    RequireNotStarted();
    if (!child) throw std::logic_error("Sequence: cannot add an empty tween handle");
    if (child.get() == this) throw std::logic_error("Sequence: cannot add a sequence to itself");
    if (child->state == State::Killed) throw std::logic_error("Sequence: cannot add a killed tween");
    if (child->parent != nullptr) throw std::logic_error("Sequence: the tween is already in a sequence");
    if (child->started || child->delayElapsed > 0.0f)
        throw std::logic_error("Sequence: the tween already started; add tweens right after creating them");
    // Written as a negated comparison so that NaN is refused too.
    if (!(at >= 0.0f) || std::isinf(at))
        throw std::logic_error("Sequence: insertion time must be a finite time >= 0");
    // A parent of this sequence must not end up inside it.
    for (const SequenceCore* p = parent; p != nullptr; p = p->parent) {
        if (p == child.get())
            throw std::logic_error("Sequence: cannot add a sequence to one of its own children");
    }
    // Must come before Span(): with a parent set, an endless child counts as one loop and its span
    // is finite. An endless child with delay 0.5 and 2 second loops, placed at 1, ends at 3.5.
    child->parent = this;
    child->state = State::Playing;  // a paused tween plays as part of its sequence
    items.push_back(Item{child, nullptr, at});
    lastPlaced = at;
    duration = std::max(duration, at + child->Span());
}

void SequenceCore::PlaceCallback(Callback callback, float at) {
    RequireNotStarted();
    if (!(at >= 0.0f) || std::isinf(at))
        throw std::logic_error("Sequence: insertion time must be a finite time >= 0");
    items.push_back(Item{nullptr, std::move(callback), at});
    lastPlaced = at;
    duration = std::max(duration, at);
}

void SequenceCore::AppendInterval(float seconds) {
    RequireNotStarted();
    if (!(seconds >= 0.0f) || std::isinf(seconds))
        throw std::logic_error("Sequence: an interval must be a finite time >= 0");
    // The gap is not an item; it only moves the end. lastPlaced becomes the time where the gap
    // begins.
    lastPlaced = duration;
    duration += seconds;
}

bool SequenceCore::Involves(const void* key) const {
    if (TweenCore::Involves(key)) return true;
    return std::any_of(items.begin(), items.end(),
                       [key](const Item& item) { return item.tween && item.tween->Involves(key); });
}

void SequenceCore::CollectTargets(std::vector<const void*>& keys) const {
    TweenCore::CollectTargets(keys);
    for (const Item& item : items)
        if (item.tween) item.tween->CollectTargets(keys);
}

void SequenceCore::Begin() {
    // Timeline order, insertion order among equal times: callbacks and children fire in the order a
    // reader of the building code expects.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
}

void SequenceCore::Apply(float at, int loop, bool callbacks, bool atLoopEnd) {
    const float d = duration;
    const bool backwards = loopType == LoopType::Yoyo && (loop & 1) != 0;
    float t = backwards ? d - at : at;
    // The ease bends the timeline's clock, not the children's values; each child still applies its
    // own ease to the time it is given.
    if (ease != Ease::Linear && d > 0.0f) t = ApplyEase(ease, t / d) * d;
    const bool forward = t >= lastTime;
    const unsigned e = epoch;
    for (const Item& item : items) {
        if (!item.tween) {
            // The window excludes lastTime and includes `t`, so a callback at 1.0 fires on the
            // step 0.9 to 1.0 and not again on 1.0 to 1.1. Starting from minus infinity lets a
            // callback at 0 fire.
            if (item.callback && callbacks && forward && lastTime < item.start && item.start <= t) {
                Fire(item.callback);
                if (epoch != e) return;
            }
            continue;
        }
        TweenCore& child = *item.tween;
        if (forward) {
            // At the exact end every child is driven to its own end, whatever float rounding did to `t`.
            if (atLoopEnd && !backwards) {
                child.AdvanceTo(kInfinity, callbacks);
            } else if (t >= item.start) {
                child.AdvanceTo(t - item.start, callbacks);
            }
        } else {
            // The time is negative for a child that starts after `t`; SeekBackward then puts it
            // back to its start values.
            child.SeekBackward(t - item.start);
        }
        if (epoch != e) return;
    }
    lastTime = t;
}

void SequenceCore::ApplyStartValues() {
    // Reverse order, so that where several children animate the same value the earliest one's start wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->tween) continue;
        TweenCore& child = *it->tween;
        if (child.state == State::Killed) continue;
        if (child.started) child.ApplyStartValues();
        // `started` stays true, so on the next pass the child keeps the start values it first read
        // and does not fire onStart again.
        child.delayDone = false;
        child.delayElapsed = 0.0f;
        child.position = 0.0f;
        child.loopIndex = 0;
        child.state = State::Playing;
    }
    lastTime = -kInfinity;
}

void SequenceCore::OnLoopRestart() {
    ApplyStartValues();
}

void SequenceCore::OnKilled() {
    for (Item& item : items) {
        if (item.tween) item.tween->Kill();
    }
}

void SequenceCore::ClearCallbacks() {
    TweenCore::ClearCallbacks();
    for (Item& item : items) {
        item.callback = nullptr;
        if (item.tween) item.tween->ClearCallbacks();
    }
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (Item& item : items) {
        if (!item.tween) continue;
        item.tween->Release();
        // The link is a raw pointer, so it has to be cut before the items go.
        item.tween->parent = nullptr;  // this sequence may go away while a handle to the child remains
    }
    items.clear();
}

}  // namespace engine::detail
