/*
 * Supplies the concrete tweens behind the factory functions at the end: plain values, rotations,
 * paths, punches, shakes, number callbacks and delays. A factory checks its arguments and hands
 * back a TweenCore, whose clock then drives the object. Begin runs once after the delay and fixes
 * what the motion is measured from, and Apply computes the value from that fixed state and the
 * loop position rather than from the previous step. Release drops the stored functions, so no step
 * may follow it where Apply calls a setter unchecked.
 */
#include "engine/tween/detail/Tweeners.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/ext/quaternion_exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/detail/RotationMath.h"
#include "engine/tween/detail/TweenRandom.h"

namespace engine::detail {

// Zero is allowed and NaN is refused, because the comparison is false for it. An infinite length
// would leave a loop without an end.
void RequireDuration(float seconds, const char* what) {
    if (!(seconds >= 0.0f) || std::isinf(seconds))
        throw std::invalid_argument(std::string(what) +
                                    ": duration must be a finite number of seconds >= 0, got " +
                                    std::to_string(seconds));
}

namespace {

// Interpolation that lands exactly on both ends: a*(1-t) + b*t is exact at t = 0 and t = 1, unlike
// a + (b-a)*t, and overshooting eases (back, elastic) extrapolate naturally.
template <class T>
T Interpolate(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
}

// The ends are returned untouched, as slerp and normalize could round them. In between, glm::slerp
// takes the shorter way round, so going from 0 to 270 degrees about one axis turns 90 degrees
// backwards.
glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

template <class T>
T Offset(const T& start, const T& by) {
    return start + by;
}
// Multiplying on the right applies `by` about the axes of the starting orientation, not about the
// axes of the surrounding space.
glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    return start * by;
}

// The value of loop `loop` of an incremental tween: every loop adds one more (end - start).
template <class T>
T Accumulate(const T& value, const T& start, const T& end, int loop) {
    // With start 2 and end 5, loop 2 adds 6, so it runs from 8 to 11 and picks up where loop 1
    // stopped.
    return value + (end - start) * static_cast<float>(loop);
}
glm::quat Accumulate(const glm::quat& value, const glm::quat& start, const glm::quat& end, int loop) {
    // `step` is the turn that leads from start to end when multiplied on the left. Its power
    // repeats that turn once per finished loop, so loop 1 begins at `end`.
    const glm::quat step = end * glm::inverse(start);
    return glm::normalize(glm::pow(step, static_cast<float>(loop)) * value);
}

// Animates one value through a getter and a setter, for each type that has Interpolate, Offset and
// Accumulate.
template <class T>
class ValueCore final : public TweenCore {
public:
    ValueCore(GetFn<T> get, SetFn<T> set, T end, float duration)
        : get(std::move(get)), set(std::move(set)), end(end), duration(duration) {}

    float LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        get = nullptr;
        set = nullptr;
    }

protected:
    void Begin() override {
        // Read when the delay has ended and not at creation, so the tween sets out from whatever
        // the value is by then.
        start = get();
        // Until this point a relative tween holds an offset in `end`; afterwards it is an absolute
        // target. Running Begin twice would add the offset twice, which the `started` flag of the
        // base class prevents.
        if (relative) end = Offset(start, end);
    }
    void Apply(float at, int loop, bool, bool) override {
        T value = Interpolate(start, end, Fraction(at, loop));
        if (loopType == LoopType::Incremental && loop > 0) value = Accumulate(value, start, end, loop);
        set(value);
    }

private:
    GetFn<T> get;
    SetFn<T> set;
    T start{};
    T end;
    float duration;
};

// Turns an orientation in one of two ways, chosen by `beyond360`: between two quaternions along
// the shorter arc, or between two sets of Euler angles, which can express several full turns.
class RotateCore final : public TweenCore {
public:
    RotateCore(GetFn<glm::quat> get, SetFn<glm::quat> set, glm::vec3 euler, float duration, bool beyond360)
        : get(std::move(get)), set(std::move(set)), euler(euler), duration(duration), beyond360(beyond360) {}

    float LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        get = nullptr;
        set = nullptr;
    }

protected:
    void Begin() override {
        startQ = get();
        if (beyond360) {
            // Beyond 360 degrees the orientation alone cannot say how far to turn; the Euler angles are
            // interpolated instead and turned into an orientation at every step.
            startE = QuatToEulerDegrees(startQ);
            // startE lies in [0, 360), and the angles are interpolated as plain numbers. An
            // absolute target of 10 from a start of 350 therefore turns back through 340 degrees,
            // while a relative 20 goes on to 370.
            endE = relative ? startE + euler : euler;
        } else {
            endQ = relative ? startQ * EulerDegreesToQuat(euler) : EulerDegreesToQuat(euler);
        }
    }
    void Apply(float at, int loop, bool, bool) override {
        const float f = Fraction(at, loop);
        const bool incremental = loopType == LoopType::Incremental && loop > 0;
        if (beyond360) {
            // At the start the orientation that was read is written back as it is, because a trip
            // through Euler angles and back could round it.
            if (f == 0.0f && !incremental) {
                set(startQ);
                return;
            }
            // From 0 to 720 degrees, a quarter of the way gives 180. As quaternions both ends are
            // the same orientation and nothing would turn.
            glm::vec3 e = Interpolate(startE, endE, f);
            if (incremental) e += (endE - startE) * static_cast<float>(loop);
            set(EulerDegreesToQuat(e));
        } else {
            glm::quat q = Interpolate(startQ, endQ, f);
            if (incremental) q = Accumulate(q, startQ, endQ, loop);
            set(q);
        }
    }

private:
    GetFn<glm::quat> get;
    SetFn<glm::quat> set;
    glm::vec3 euler;
    float duration;
    bool beyond360;
    glm::quat startQ{1, 0, 0, 0};
    glm::quat endQ{1, 0, 0, 0};
    glm::vec3 startE{0.0f};
    glm::vec3 endE{0.0f};
};

// Moves a point along a Catmull-Rom spline through the start position and the waypoints. Equal
// steps of the spline parameter do not cover equal distances, so Begin measures the curve into a
// table and Apply looks up the parameter for a wanted distance.
class PathCore final : public TweenCore {
public:
    PathCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, std::vector<glm::vec3> points, float duration,
             int subdivisions)
        : get(std::move(get)),
          set(std::move(set)),
          waypoints(std::move(points)),
          duration(duration),
          subdivisions(std::max(subdivisions, 1)) {}

    float LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        get = nullptr;
        set = nullptr;
    }

protected:
    void Begin() override {
        points.clear();
        points.reserve(waypoints.size() + 1);
        points.push_back(get());
        // Relative waypoints are all measured from the start position, not each from the one
        // before.
        for (const glm::vec3& p : waypoints) points.push_back(relative ? points.front() + p : p);
        BuildTable();
    }
    void Apply(float at, int loop, bool, bool) override {
        // Eases that overshoot are held at the ends of the path, since the distance table covers
        // nothing beyond them.
        glm::vec3 p = PointAt(std::clamp(Fraction(at, loop), 0.0f, 1.0f));
        // Each further loop shifts the whole path by the distance from its first to its last
        // point, so it continues where the previous loop ended.
        if (loopType == LoopType::Incremental && loop > 0)
            p += (points.back() - points.front()) * static_cast<float>(loop);
        set(p);
    }

private:
    struct Sample {
        float distance;
        float parameter;  // segment index + position within the segment
    };

    // Evaluate asks for one index beyond either end. With points at x = 0 and 10, index -1 gives
    // -10 and index 2 gives 20.
    glm::vec3 Control(int index) const {
        const int last = static_cast<int>(points.size()) - 1;
        // Mirrored phantom points at both ends let the spline start and end on the first and last point.
        if (index < 0) return points[0] * 2.0f - points[std::min(1, last)];
        if (index > last) return points[last] * 2.0f - points[std::max(last - 1, 0)];
        return points[static_cast<std::size_t>(index)];
    }

    glm::vec3 Evaluate(float parameter) const {
        const int segments = static_cast<int>(points.size()) - 1;
        // The upper limit keeps a parameter equal to the segment count in the last segment, at u =
        // 1, instead of opening one that does not exist.
        int s = std::clamp(static_cast<int>(std::floor(parameter)), 0, segments - 1);
        const float u = parameter - static_cast<float>(s);
        const glm::vec3 p0 = Control(s - 1), p1 = Control(s), p2 = Control(s + 1), p3 = Control(s + 2);
        const float u2 = u * u, u3 = u2 * u;
        return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
    }

    // Sums the straight lines between samples, so more subdivisions bring the distances closer to
    // the true curve length. Three segments with 10 subdivisions give 31 entries, the first at
    // distance 0.
    void BuildTable() {
        table.clear();
        const int segments = static_cast<int>(points.size()) - 1;
        table.push_back({0.0f, 0.0f});
        float total = 0.0f;
        glm::vec3 previous = points.front();
        for (int s = 0; s < segments; ++s) {
            for (int k = 1; k <= subdivisions; ++k) {
                const float parameter =
                    k == subdivisions
                        ? static_cast<float>(s + 1)
                        : static_cast<float>(s) + static_cast<float>(k) / static_cast<float>(subdivisions);
                // The end of a segment uses the point itself and a whole-number parameter, so
                // rounding does not build up from one segment to the next.
                const glm::vec3 p =
                    k == subdivisions ? points[static_cast<std::size_t>(s) + 1] : Evaluate(parameter);
                total += glm::length(p - previous);
                table.push_back({total, parameter});
                previous = p;
            }
        }
    }

    glm::vec3 PointAt(float f) const {
        if (f <= 0.0f) return points.front();
        // A total length of 0 means that the samples all coincide, so there is no distance to
        // divide up.
        if (f >= 1.0f || table.back().distance <= 0.0f) return points.back();
        const float d = f * table.back().distance;
        // Finds the first sample farther than `d`. The first entry is at 0 and `d` is above 0, so
        // the result is never the first entry and the one before it exists.
        auto it = std::upper_bound(table.begin(), table.end(), d,
                                   [](float value, const Sample& s) { return value < s.distance; });
        if (it == table.end()) return points.back();
        const Sample& b = *it;
        const Sample& a = *(it - 1);
        const float span = b.distance - a.distance;
        const float t = span > 0.0f ? (d - a.distance) / span : 0.0f;
        // Between samples at distance 4 with parameter 1.0 and distance 6 with parameter 1.5, d =
        // 5 gives parameter 1.25.
        return Evaluate(a.parameter + (b.parameter - a.parameter) * t);
    }

    GetFn<glm::vec3> get;
    SetFn<glm::vec3> set;
    std::vector<glm::vec3> waypoints;
    std::vector<glm::vec3> points;
    std::vector<Sample> table;
    float duration;
    int subdivisions;
};

// Swings a value around its start along `punch` and brings it back. It uses the linear fraction,
// so the tween's ease has no effect on it.
class PunchCore final : public TweenCore {
public:
    PunchCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, glm::vec3 punch, float duration, int vibrato,
              float elasticity)
        : get(std::move(get)),
          set(std::move(set)),
          punch(punch),
          duration(duration),
          vibrato(std::max(vibrato, 1)),
          elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

    float LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        get = nullptr;
        set = nullptr;
    }

protected:
    void Begin() override { start = get(); }
    void Apply(float at, int loop, bool, bool) override {
        const float f = LinearFraction(at, loop);
        // Both ends write the start value itself, so no remainder of the sine is left behind.
        if (f <= 0.0f || f >= 1.0f) {
            set(start);
            return;
        }
        // Swings of falling height; the backward halves are scaled by the elasticity.
        float wave = std::sin(f * static_cast<float>(vibrato) * glm::pi<float>());
        // With vibrato 10, f = 0.05 is the first peak, at 0.95 of `punch`. The next, at f = 0.15,
        // goes the other way with 0.85 times the elasticity; at elasticity 0 the value does not
        // swing past its start.
        if (wave < 0.0f) wave *= elasticity;
        set(start + punch * (wave * (1.0f - f)));
    }

private:
    GetFn<glm::vec3> get;
    SetFn<glm::vec3> set;
    glm::vec3 punch;
    glm::vec3 start{0.0f};
    float duration;
    int vibrato;
    float elasticity;
};

// Shakes a value by gliding between offsets that are worked out once in Begin. Each loop therefore
// repeats the same shake, and like the punch it ignores the ease.
class ShakeCore final : public TweenCore {
public:
    ShakeCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, glm::vec3 strength, float duration, int vibrato,
              float randomness, bool fadeOut, std::uint32_t seed)
        : get(std::move(get)),
          set(std::move(set)),
          strength(strength),
          duration(duration),
          vibrato(std::max(vibrato, 1)),
          randomness(std::clamp(randomness, 0.0f, 180.0f)),
          fadeOut(fadeOut),
          seed(seed) {}

    float LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        get = nullptr;
        set = nullptr;
    }

protected:
    void Begin() override {
        start = get();
        BuildOffsets();
    }
    void Apply(float at, int loop, bool, bool) override {
        const float f = LinearFraction(at, loop);
        if (f <= 0.0f || f >= 1.0f) {
            set(start);
            return;
        }
        const float x = f * static_cast<float>(offsets.size() - 1);
        // Keeps i + 1 inside the list when rounding brings `x` up to the last index. With five
        // offsets, f = 0.6 gives x = 2.4: offset 2 blended 0.4 of the way to offset 3.
        const auto i = std::min(static_cast<std::size_t>(x), offsets.size() - 2);
        const float t = x - static_cast<float>(i);
        set(start + Interpolate(offsets[i], offsets[i + 1], t));
    }

private:
    void BuildOffsets() {
        SeededRandom random(seed);
        // Vibrato counts steps per second here: 10 over half a second makes 5. At least two are
        // needed so that one real offset lies between the two zero ends.
        const int steps = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        // The first and last offsets stay zero because the loop below fills only those between
        // them, so the shake leaves from the start value and returns to it.
        offsets.assign(static_cast<std::size_t>(steps) + 1, glm::vec3(0.0f));
        glm::vec3 direction = RandomDirection(random);
        for (int i = 1; i < steps; ++i) {
            if (i > 1) {
                // Each new direction points roughly back where the last one came from, strayed by up to
                // `randomness` degrees about a random axis across it.
                const glm::vec3 back = -direction;
                glm::vec3 axis = glm::cross(back, RandomDirection(random));
                const float len = glm::length(axis);
                // The cross product almost vanishes when the random direction is nearly parallel
                // to `back`; dividing by its length would then give a meaningless axis.
                axis = len > 1e-4f ? axis / len : glm::vec3(0, 1, 0);
                const float angle = glm::radians(random.Range(-randomness, randomness));
                direction = glm::normalize(glm::angleAxis(angle, axis) * back);
            }
            // With 5 steps the factors are 0.8, 0.6, 0.4 and 0.2.
            const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
            // Strength applies per axis, so an axis with strength 0 does not move.
            offsets[static_cast<std::size_t>(i)] = direction * strength * fade;
        }
    }

    GetFn<glm::vec3> get;
    SetFn<glm::vec3> set;
    glm::vec3 strength;
    glm::vec3 start{0.0f};
    std::vector<glm::vec3> offsets;
    float duration;
    int vibrato;
    float randomness;
    bool fadeOut;
    std::uint32_t seed;
};

// Runs a number between two given ends and reports it to a callback. Nothing is read from a
// target, so `from` is fixed at creation.
class NumberCore final : public TweenCore {
public:
    NumberCore(float from, float to, float duration, std::function<void(float)> onValue)
        : from(from), to(to), duration(duration), onValue(std::move(onValue)) {}

    float LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        onValue = nullptr;
    }

protected:
    void Begin() override {
        // `to` changes from an offset to an absolute end, once, as Begin does not run again.
        if (relative) to = from + to;
    }
    void Apply(float at, int loop, bool, bool) override {
        float value = Interpolate(from, to, Fraction(at, loop));
        if (loopType == LoopType::Incremental && loop > 0) value += (to - from) * static_cast<float>(loop);
        if (onValue) onValue(value);
    }

private:
    float from;
    float to;
    float duration;
    std::function<void(float)> onValue;
};

// Waits and then calls a function. The wait is the length of one loop and the call happens at its
// end, so a looping delay calls once per loop.
class DelayCore final : public TweenCore {
public:
    DelayCore(float seconds, std::function<void()> callback)
        : seconds(seconds), callback(std::make_shared<const std::function<void()>>(std::move(callback))) {
        ease = Ease::Linear;
    }

    float LoopDuration() const override { return seconds; }
    void Release() override {
        TweenCore::Release();
        callback = nullptr;
    }

protected:
    void Apply(float, int, bool callbacks, bool atLoopEnd) override {
        // Silent steps, such as those of a sequence seeking backwards, must not trigger the call.
        if (callbacks && atLoopEnd) Fire(callback);
    }
    void ApplyStartValues() override {}

private:
    float seconds;
    Callback callback;
};

}  // namespace

template <class T>
std::shared_ptr<TweenCore> MakeValueCore(GetFn<T> get, SetFn<T> set, T end, float duration) {
    RequireDuration(duration, "Tween");
    if (!get || !set) throw std::invalid_argument("Tween: getter and setter are required");
    return std::make_shared<ValueCore<T>>(std::move(get), std::move(set), end, duration);
}

// The template body is visible only here, so other translation units can link only against the
// types instantiated below. A new value type needs its own line.
template std::shared_ptr<TweenCore> MakeValueCore<float>(GetFn<float>, SetFn<float>, float, float);
template std::shared_ptr<TweenCore> MakeValueCore<glm::vec2>(GetFn<glm::vec2>, SetFn<glm::vec2>, glm::vec2,
                                                             float);
template std::shared_ptr<TweenCore> MakeValueCore<glm::vec3>(GetFn<glm::vec3>, SetFn<glm::vec3>, glm::vec3,
                                                             float);
template std::shared_ptr<TweenCore> MakeValueCore<glm::vec4>(GetFn<glm::vec4>, SetFn<glm::vec4>, glm::vec4,
                                                             float);
template std::shared_ptr<TweenCore> MakeValueCore<glm::quat>(GetFn<glm::quat>, SetFn<glm::quat>, glm::quat,
                                                             float);

std::shared_ptr<TweenCore> MakeRotateCore(GetFn<glm::quat> get, SetFn<glm::quat> set, glm::vec3 eulerDegrees,
                                          float duration, bool beyond360) {
    RequireDuration(duration, "Rotate");
    if (!get || !set) throw std::invalid_argument("Rotate: getter and setter are required");
    return std::make_shared<RotateCore>(std::move(get), std::move(set), eulerDegrees, duration, beyond360);
}

std::shared_ptr<TweenCore> MakePathCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set,
                                        std::vector<glm::vec3> points, float duration, int subdivisions) {
    RequireDuration(duration, "Path");
    if (!get || !set) throw std::invalid_argument("Path: getter and setter are required");
    // PathCore relies on this: with the start position added there are at least two points, and so
    // at least one segment to evaluate.
    if (points.empty()) throw std::invalid_argument("Path: at least one point is required");
    return std::make_shared<PathCore>(std::move(get), std::move(set), std::move(points), duration,
                                      subdivisions);
}

std::shared_ptr<TweenCore> MakePunchCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, glm::vec3 punch,
                                         float duration, int vibrato, float elasticity) {
    RequireDuration(duration, "Punch");
    if (!get || !set) throw std::invalid_argument("Punch: getter and setter are required");
    return std::make_shared<PunchCore>(std::move(get), std::move(set), punch, duration, vibrato, elasticity);
}

std::shared_ptr<TweenCore> MakeShakeCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, glm::vec3 strength,
                                         float duration, int vibrato, float randomness, bool fadeOut,
                                         std::uint32_t seed) {
    RequireDuration(duration, "Shake");
    if (!get || !set) throw std::invalid_argument("Shake: getter and setter are required");
    return std::make_shared<ShakeCore>(std::move(get), std::move(set), strength, duration, vibrato,
                                       randomness, fadeOut, seed);
}

// `onValue` may be empty; the tween then runs its time without reporting values.
std::shared_ptr<TweenCore> MakeNumberCore(float from, float to, float duration,
                                          std::function<void(float)> onValue) {
    RequireDuration(duration, "Number");
    return std::make_shared<NumberCore>(from, to, duration, std::move(onValue));
}

std::shared_ptr<TweenCore> MakeDelayCore(float seconds, std::function<void()> callback) {
    RequireDuration(seconds, "DelayedCall");
    return std::make_shared<DelayCore>(seconds, std::move(callback));
}

}  // namespace engine::detail
