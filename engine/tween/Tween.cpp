/*
 * Implements the tween handle: each method works on a shared core, so copies of a handle steer the
 * same tween. Setters return the handle for chaining and, like the controls, quietly do nothing on
 * an empty handle or a killed tween. Most of them also refuse, with a warning, a tween that a
 * sequence owns; the target and the callbacks are the exceptions. Controls that call into the core
 * to complete, rewind or kill hold their own reference to it until they finish.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/tween/detail/TweenCore.h"

namespace engine {

using detail::TweenCore;
using State = TweenCore::State;

namespace {

// Settings and controls of a nested tween belong to its sequence: its timeline was laid out with the
// settings it had when it was added.
bool Controllable(const std::shared_ptr<TweenCore>& core, const char* operation) {
    if (!core || core->state == State::Killed) return false;
    if (core->parent != nullptr) {
        Log::WarningF("Tween: {} ignored on a tween inside a sequence; control the sequence instead",
                      operation);
        return false;
    }
    return true;
}

// Differs from Controllable only in the warning's text, which tells the caller to configure the
// tween before adding it.
bool Configurable(const std::shared_ptr<TweenCore>& core, const char* setting) {
    if (!core || core->state == State::Killed) return false;
    if (core->parent != nullptr) {
        Log::WarningF("Tween: {} ignored on a tween inside a sequence; configure tweens before adding them",
                      setting);
        return false;
    }
    return true;
}

}  // namespace

// A completed tween still counts as active until it is killed, so it can be rewound or restarted.
bool Tween::IsActive() const {
    return core && core->state != State::Killed;
}

bool Tween::IsPlaying() const {
    return core && core->state == State::Playing;
}

bool Tween::IsComplete() const {
    return core && core->state == State::Complete;
}

bool Tween::IsNested() const {
    return core && core->parent != nullptr;
}

int Tween::CompletedLoops() const {
    return core ? core->CompletedLoops() : 0;
}

float Tween::Duration(bool includeLoops) const {
    if (!core) return 0.0f;
    const float loop = core->LoopDuration();
    if (!includeLoops) return loop;
    const int n = core->EffectiveLoops();
    // A negative count means endless; without this test a 0.5 s loop would report -0.5 s. Three
    // loops of 0.5 s give 1.5 s.
    if (n < 0) return std::numeric_limits<float>::infinity();
    return loop * static_cast<float>(n);
}

const void* Tween::Target() const {
    return core ? core->target : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (Configurable(core, "SetEase")) core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN delays become 0. Once the delay is done, a new one is ignored without a
    // warning.
    if (Configurable(core, "SetDelay") && !core->delayDone) core->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Configurable(core, "SetLoops")) {
        // Every negative count is stored as -1 and 0 counts as one play: -5 becomes -1, 0 becomes
        // 1, 3 stays 3.
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (Configurable(core, "SetUpdate")) core->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    // A target only tags the tween, so it may be set on nested tweens too (KillByTarget finds their
    // sequence).
    if (core && core->state != State::Killed) core->target = key;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (Configurable(core, "SetAutoKill")) core->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Configurable(core, "SetRelative") && !core->started) core->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Tests IsActive rather than Configurable, so callbacks can also be set on nested tweens; a
    // later call replaces the earlier callback.
    if (IsActive()) core->onStart = detail::WrapCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (IsActive()) core->onUpdate = detail::WrapCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (IsActive()) core->onStepComplete = detail::WrapCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (IsActive()) core->onComplete = detail::WrapCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (IsActive()) core->onKill = detail::WrapCallback(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    if (!Controllable(core, "Kill")) return;
    // Keep the core alive through callbacks that might drop the last other handle.
    std::shared_ptr<TweenCore> keep = core;
    if (complete) keep->Complete();
    keep->Kill();
}

void Tween::Complete() {
    if (!Controllable(core, "Complete")) return;
    std::shared_ptr<TweenCore> keep = core;
    keep->Complete();
}

void Tween::Rewind() {
    if (!Controllable(core, "Rewind")) return;
    std::shared_ptr<TweenCore> keep = core;
    keep->Rewind();
}

void Tween::Restart() {
    if (!Controllable(core, "Restart")) return;
    std::shared_ptr<TweenCore> keep = core;
    keep->Rewind();
    // Set after the rewind, so that a paused or completed tween plays again whatever state Rewind
    // left it in.
    keep->state = State::Playing;
}

void Tween::Pause() {
    if (!Controllable(core, "Pause")) return;
    // A completed tween keeps its state here, so a later Play, which resumes only paused tweens,
    // does not set it playing again.
    if (core->state == State::Playing) {
        core->state = State::Paused;
        ++core->epoch;
    }
}

void Tween::Play() {
    if (!Controllable(core, "Play")) return;
    if (core->state == State::Paused) core->state = State::Playing;
}

}  // namespace engine
