/*
 * Declares factories that each hand back a tween as a shared TweenCore, so calling code needs no
 * concrete tween type. The value, rotation, path, punch and shake factories reach their target
 * through a getter and setter pair, while the number and delay factories take a plain callback.
 * Durations are in seconds.
 */
#pragma once
// Internal: the concrete tweens behind TweenManager's factory functions.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "TweenCore.h"

namespace engine::detail {

template <class T>
using GetFn = std::function<T()>;
// The value arrives by reference, so a setter that keeps it beyond the call must copy it.
template <class T>
using SetFn = std::function<void(const T&)>;

/// Throws std::invalid_argument unless `seconds` is a finite time >= 0.
void RequireDuration(float seconds, const char* what);

// Only declared here: a T without an instantiation elsewhere compiles but fails to link.
template <class T>
std::shared_ptr<TweenCore> MakeValueCore(GetFn<T> get, SetFn<T> set, T end, float duration);

std::shared_ptr<TweenCore> MakeRotateCore(GetFn<glm::quat> get, SetFn<glm::quat> set, glm::vec3 eulerDegrees,
                                          float duration, bool beyond360);

std::shared_ptr<TweenCore> MakePathCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set,
                                        std::vector<glm::vec3> points, float duration, int subdivisions);

std::shared_ptr<TweenCore> MakePunchCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, glm::vec3 punch,
                                         float duration, int vibrato, float elasticity);

std::shared_ptr<TweenCore> MakeShakeCore(GetFn<glm::vec3> get, SetFn<glm::vec3> set, glm::vec3 strength,
                                         float duration, int vibrato, float randomness, bool fadeOut,
                                         std::uint32_t seed);

std::shared_ptr<TweenCore> MakeNumberCore(float from, float to, float duration,
                                          std::function<void(float)> onValue);

std::shared_ptr<TweenCore> MakeDelayCore(float seconds, std::function<void()> callback);

}  // namespace engine::detail
