#pragma once
// Internal: what every scene-object shortcut shares: finding the service of the object's engine, a weak
// handle that reports a destroyed object as gone, and tagging plus watching the new tween.
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class TweenService;
}

namespace engine::detail {

/// The TweenService of `target`'s engine; throws std::logic_error naming `what` when there is none.
TweenService& ServiceFor(const Object& target, const char* what);
/// The service of `target`'s engine, or nullptr.
TweenService* FindServiceFor(const Object& target);
/// Tags `tween` with TweenKey(target) and has the service watch the object; returns `tween`.
Tween TrackTarget(TweenService& service, const Object& target, Tween tween);

/// The object behind `weak` while it exists and has not been destroyed; null afterwards.
template <class T>
std::shared_ptr<T> Alive(const std::weak_ptr<T>& weak) {
    std::shared_ptr<T> object = weak.lock();
    if (object && object->IsDestroyed()) object.reset();
    return object;
}

}  // namespace engine::detail
