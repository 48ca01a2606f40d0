#pragma once
// Runs every tween of the game: value tweens over getter/setter pairs, rotations, paths, punches, shakes,
// number tweens, delayed calls and sequences. The frame loop calls Update once per frame with the scaled
// and unscaled frame times. Tweens are created paused-at-zero and start on the next Update; start values
// are read from the getter at that moment (after any delay). Main thread only.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/SeededRandom.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenCore;
}  // namespace detail

/// Value types a getter/setter tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

/// Owner and driver of all tweens; destroying it kills every tween without calling back.
class TweenManager {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(const T&)>;

    /// How a rotation given in Euler degrees is reached.
    enum class RotateMode {
        Fast,           ///< the shortest way to the target orientation (never more than 180 degrees)
        FastBeyond360,  ///< interpolates the Euler angles themselves, so 720 degrees spins twice
    };

    /// Shape of a shake; the same seed gives the same shake.
    struct ShakeOptions {
        int vibrato = 10;          ///< direction changes per second
        float randomness = 90.0f;  ///< degrees each new direction may stray from the opposite of the last
        bool fadeOut = true;       ///< strength falls to zero over the duration
        std::optional<std::uint32_t> seed;  ///< fixed seed; without one the manager's seeded generator picks
    };

    /// `seed` feeds the generator behind shakes that bring no seed of their own.
    explicit TweenManager(std::uint32_t seed = 1);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Tweens a value from what `get` returns at start to `end` over `duration` seconds (move, local move,
    /// scale, fade of an alpha, colour ...). Quaternions take the shortest arc. Keeps `get`/`set` until
    /// killed.
    template <TweenValue T>
    Tween To(Getter<T> get, Setter<T> set, std::type_identity_t<T> end, float duration) {
        return Add(MakeValueTween<T>(std::move(get), std::move(set), end, duration));
    }

    /// Rotates an orientation to the Euler angles `eulerDegrees` (applied Z, then X, then Y; with
    /// SetRelative, by them). FastBeyond360 turns through every degree asked, e.g. (0, 720, 0) spins twice.
    Tween Rotate(Getter<glm::quat> get, Setter<glm::quat> set, glm::vec3 eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Fast);

    /// Moves a point along a Catmull-Rom spline from its start position through every entry of `points`,
    /// at constant speed. `subdivisions` samples per segment measure the path length (at least 1).
    /// Throws std::invalid_argument when `points` is empty.
    Tween Path(Getter<glm::vec3> get, Setter<glm::vec3> set, std::vector<glm::vec3> points, float duration,
               int subdivisions = 10);

    /// Punches a value towards start + `punch` and lets it vibrate back to the start value. `vibrato` is
    /// the number of swings; `elasticity` (0..1) how far swings go past the start on the way back.
    Tween Punch(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 punch, float duration,
                int vibrato = 10, float elasticity = 1.0f);

    /// Shakes a value around its start value with per-axis `strength` and ends exactly on the start value.
    Tween Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 strength, float duration,
                ShakeOptions options);
    /// Shake with the default options (vibrato 10, randomness 90, fading out, seed from the manager).
    Tween Shake(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 strength, float duration);

    /// Tweens a plain number from `from` to `to`, handing every value to `onValue`.
    Tween Number(float from, float to, float duration, std::function<void(float)> onValue);

    /// Calls `callback` once after `seconds` (scaled time unless `unscaled`). Kill it to cancel.
    Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

    /// A new, empty sequence; fill it before the next Update.
    Sequence CreateSequence();

    /// Advances every playing tween: `scaledDt` for ordinary ones, `unscaledDt` for those set to unscaled
    /// time (seconds). Tweens created during this call start on the next one. A tween whose getter, setter
    /// or callback throws is logged and killed; the others go on.
    void Update(float scaledDt, float unscaledDt);

    /// Kills every tween tagged with `key`, and every sequence holding such a tween; returns how many
    /// top-level tweens were killed. With `complete` they jump to their end first.
    int KillByTarget(const void* key, bool complete = false);
    /// Kills every tween.
    void KillAll(bool complete = false);
    /// True when a tween tagged with `key` (directly or inside a sequence) is active and not complete.
    bool IsTweening(const void* key) const;
    /// Appends to `keys` every key IsTweening would answer true for (repeats included), in one pass over
    /// the tweens.
    void CollectTweeningTargets(std::vector<const void*>& keys) const;
    /// Active top-level tweens (sequences count once).
    std::size_t ActiveCount() const;

private:
    template <TweenValue T>
    static std::shared_ptr<detail::TweenCore> MakeValueTween(Getter<T> get, Setter<T> set, T end,
                                                             float duration);

    Tween Add(std::shared_ptr<detail::TweenCore> core);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> pending;
    std::vector<std::shared_ptr<detail::TweenCore>> spareDead;  // Compact's list of the dead, kept empty
    std::unique_ptr<SeededRandom> random;
    bool updating = false;
};

}  // namespace engine
