/*
 * Keeps tweens in two lists and steps them once per frame. The factory methods build a core, put
 * it in `tweens`, or in `pending` while Update runs, and return a handle sharing that core. Update
 * advances the playing top-level cores; Compact then drops the killed and nested ones and takes in
 * `pending`. A killed core stays listed until the next Compact, so the kills and queries walk both
 * lists and skip killed cores and those that have a parent.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenCore.h"
#include "engine/tween/detail/TweenRandom.h"
#include "engine/tween/detail/Tweeners.h"

namespace engine {

using detail::TweenCore;
using State = TweenCore::State;

TweenManager::TweenManager(std::uint32_t seed) : random(std::make_unique<SeededRandom>(seed)) {}

TweenManager::~TweenManager() {
    // Owners of the animated values may already be gone: nothing is called back from here.
    auto silence = [](const std::shared_ptr<TweenCore>& core) {
        core->ClearCallbacks();
        core->Kill();
        core->Release();
    };
    for (const auto& core : tweens) silence(core);
    for (const auto& core : pending) silence(core);
}

template <TweenValue T>
std::shared_ptr<TweenCore> TweenManager::MakeValueTween(Getter<T> get, Setter<T> set, T end, float duration) {
    return detail::MakeValueCore<T>(std::move(get), std::move(set), end, duration);
}

// `To` is instantiated in the callers' files, where only the declaration of MakeValueTween is
// visible, so each type that TweenValue admits needs its instantiation here; one added to the
// concept alone would fail to link.
template std::shared_ptr<TweenCore> TweenManager::MakeValueTween<float>(Getter<float>, Setter<float>, float,
                                                                        float);
template std::shared_ptr<TweenCore> TweenManager::MakeValueTween<glm::vec2>(Getter<glm::vec2>,
                                                                            Setter<glm::vec2>, glm::vec2,
                                                                            float);
template std::shared_ptr<TweenCore> TweenManager::MakeValueTween<glm::vec3>(Getter<glm::vec3>,
                                                                            Setter<glm::vec3>, glm::vec3,
                                                                            float);
template std::shared_ptr<TweenCore> TweenManager::MakeValueTween<glm::vec4>(Getter<glm::vec4>,
                                                                            Setter<glm::vec4>, glm::vec4,
                                                                            float);
template std::shared_ptr<TweenCore> TweenManager::MakeValueTween<glm::quat>(Getter<glm::quat>,
                                                                            Setter<glm::quat>, glm::quat,
                                                                            float);

Tween TweenManager::Add(std::shared_ptr<TweenCore> core) {
    // During Update new tweens wait in `pending`, so the loop over `tweens` never sees its vector grow.
    (updating ? pending : tweens).push_back(core);
    return Tween(std::move(core));
}

Tween TweenManager::Rotate(Getter<glm::quat> get, Setter<glm::quat> set, glm::vec3 eulerDegrees,
                           float duration, RotateMode mode) {
    return Add(detail::MakeRotateCore(std::move(get), std::move(set), eulerDegrees, duration,
                                      mode == RotateMode::FastBeyond360));
}

Tween TweenManager::Path(Getter<glm::vec3> get, Setter<glm::vec3> set, std::vector<glm::vec3> points,
                         float duration, int subdivisions) {
    return Add(
        detail::MakePathCore(std::move(get), std::move(set), std::move(points), duration, subdivisions));
}

Tween TweenManager::Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 punch, float duration,
                          int vibrato, float elasticity) {
    return Add(detail::MakePunchCore(std::move(get), std::move(set), punch, duration, vibrato, elasticity));
}

Tween TweenManager::Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 strength, float duration,
                          ShakeOptions options) {
    // The generator is drawn from only when no seed is given, so a shake with its own seed does
    // not shift the seeds that later shakes get.
    const std::uint32_t seed = options.seed ? *options.seed : random->Next();
    return Add(detail::MakeShakeCore(std::move(get), std::move(set), strength, duration, options.vibrato,
                                     options.randomness, options.fadeOut, seed));
}

Tween TweenManager::Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 strength, float duration) {
    // Built here, where the class is complete: as a default argument inside TweenManager,
    // ShakeOptions{} would need member initializers that are not yet usable at that point.
    return Shake(std::move(get), std::move(set), strength, duration, ShakeOptions{});
}

Tween TweenManager::Number(float from, float to, float duration, std::function<void(float)> onValue) {
    return Add(detail::MakeNumberCore(from, to, duration, std::move(onValue)));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    Tween tween = Add(detail::MakeDelayCore(seconds, std::move(callback)));
    tween.SetUpdate(unscaled);
    return tween;
}

Sequence TweenManager::CreateSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    (updating ? pending : tweens).push_back(core);
    return Sequence(std::move(core));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // Written as a negated >= because NaN fails every ordered comparison: `scaledDt < 0.0f` would
    // let it through, while here both -0.5 and NaN become 0.
    if (!(scaledDt >= 0.0f)) scaledDt = 0.0f;  // negative or NaN frame times would run tweens backwards
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    updating = true;
    // Index loop: callbacks may kill any tween (marked, removed below) but never add to `tweens` directly.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        TweenCore* core = tweens[i].get();
        // Nested cores are stepped by their sequence and would advance twice if stepped here too.
        // The state is read when the core's turn comes, so one killed by an earlier tween's
        // callback in the same frame is skipped.
        if (core->parent != nullptr || core->state != State::Playing) continue;
        try {
            core->AdvanceBy(core->unscaled ? unscaledDt : scaledDt, true);
        } catch (...) {
            // Let through, the exception would end the loop for the remaining tweens, skip Compact
            // and leave `updating` set.
            Log::Exception(std::current_exception());
            core->Kill();
        }
    }
    // Cleared before Compact, whose Release calls may run destructors of captured objects: a tween
    // created from there goes straight into `tweens`, which is no longer being walked by then.
    updating = false;
    Compact();
}

void TweenManager::Compact() {
    // The list of the dead trades storage with a kept one, so a frame that kills tweens allocates nothing
    // (a nested call only goes without the kept storage).
    std::vector<std::shared_ptr<TweenCore>> dead;
    dead.swap(spareDead);
    auto removed =
        std::remove_if(tweens.begin(), tweens.end(), [&dead](const std::shared_ptr<TweenCore>& core) {
            if (core->parent != nullptr) return true;  // now owned by its sequence
            if (core->state == State::Killed) {
                // This copy keeps the core alive past the erase, so nothing it owns is destroyed
                // while `tweens` is being rearranged.
                dead.push_back(core);
                return true;
            }
            return false;
        });
    tweens.erase(removed, tweens.end());
    // A core killed while pending is moved over as well; Update passes over it and the next
    // Compact collects it.
    for (auto& core : pending) {
        if (core->parent == nullptr) tweens.push_back(std::move(core));
    }
    pending.clear();
    // Nobody can be inside a killed tween's getter or setter any more, so they can go now; this also breaks
    // cycles through captured handles.
    for (const auto& core : dead) core->Release();
    dead.clear();
    spareDead.swap(dead);
}

int TweenManager::KillByTarget(const void* key, bool complete) {
    if (key == nullptr) return 0;
    // The matches are gathered before the first call because Complete and Kill run callbacks that
    // may create tweens, and growing a list would invalidate the iterators used here.
    std::vector<std::shared_ptr<TweenCore>> matches;
    for (const auto* list : {&tweens, &pending}) {
        for (const auto& core : *list) {
            if (core->parent == nullptr && core->state != State::Killed && core->Involves(key))
                matches.push_back(core);
        }
    }
    for (const auto& core : matches) {
        if (complete) core->Complete();
        core->Kill();
    }
    // Removal waits for the next Update: this may run inside a getter or setter of one of these tweens.
    return static_cast<int>(matches.size());
}

void TweenManager::KillAll(bool complete) {
    // A snapshot, as in KillByTarget: tweens that callbacks start while it is worked through are
    // not in it and keep running.
    std::vector<std::shared_ptr<TweenCore>> all;
    for (const auto* list : {&tweens, &pending}) {
        for (const auto& core : *list) {
            if (core->parent == nullptr && core->state != State::Killed) all.push_back(core);
        }
    }
    for (const auto& core : all) {
        if (complete) core->Complete();
        core->Kill();
    }
}

bool TweenManager::IsTweening(const void* key) const {
    if (key == nullptr) return false;
    for (const auto* list : {&tweens, &pending}) {
        for (const auto& core : *list) {
            // Paused counts as tweening; complete does not, even where auto-kill off keeps the
            // tween listed.
            if (core->parent == nullptr && (core->state == State::Playing || core->state == State::Paused) &&
                core->Involves(key))
                return true;
        }
    }
    return false;
}

void TweenManager::CollectTweeningTargets(std::vector<const void*>& keys) const {
    for (const auto* list : {&tweens, &pending}) {
        for (const auto& core : *list) {
            // Must accept the same states as IsTweening: TweenService stops watching objects whose
            // keys are missing here, and an unwatched object's tweens are not killed when it is
            // destroyed.
            if (core->parent == nullptr && (core->state == State::Playing || core->state == State::Paused))
                core->CollectTargets(keys);
        }
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (const auto* list : {&tweens, &pending}) {
        for (const auto& core : *list) {
            if (core->parent == nullptr && core->state != State::Killed) ++n;
        }
    }
    return n;
}

}  // namespace engine
