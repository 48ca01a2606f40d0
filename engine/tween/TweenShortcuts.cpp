/*
 * Turns calls on scene objects into tweens run by the TweenService of the object's engine. The
 * creating shortcuts look the service up, or throw, wrap the Transform in a getter and setter that
 * hold it weakly, let the manager create the tween and pass it to TrackTarget, which tags it and
 * has the service watch the object. Tagging, killing and querying all use TweenKey, so a Transform
 * and its GameObject stand for the same tweens. DOKill and IsTweening answer 0 or false where no
 * service is found.
 */
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace detail {
namespace {

// Knows two kinds of Object: a GameObject, and a Component, reached through its GameObject. For
// anything else it returns nullptr, which FindServiceFor passes on and ServiceFor turns into an
// exception.
Engine* EngineOf(const Object& object) {
    if (const auto* g = dynamic_cast<const GameObject*>(&object)) return &g->GetEngine();
    if (const auto* c = dynamic_cast<const Component*>(&object)) return &c->GetGameObject().GetEngine();
    return nullptr;
}

}  // namespace

TweenService* FindServiceFor(const Object& target) {
    Engine* engine = EngineOf(target);
    return engine != nullptr ? TweenService::Of(*engine) : nullptr;
}

TweenService& ServiceFor(const Object& target, const char* what) {
    Engine* engine = EngineOf(target);
    // A target without an engine is a wrong argument, while an engine without a service makes
    // Require throw std::logic_error. std::invalid_argument derives from that, so a handler for
    // std::logic_error catches both.
    if (engine == nullptr)
        throw std::invalid_argument(std::string(what) + ": the target is not a scene object");
    return TweenService::Require(*engine, what);
}

Tween TrackTarget(TweenService& service, const Object& target, Tween tween) {
    const void* key = TweenKey(target);
    tween.SetTarget(key);
    service.Watch(key, target);
    return tween;
}

}  // namespace detail

namespace {

using detail::Alive;

// Getter and setter over one property of a Transform, holding it weakly: a destroyed transform reads as
// `T{}` and is never written.
template <class T, class Read, class Write>
Tween TransformTween(Transform& transform, const char* what, T end, float duration, Read read, Write write) {
    TweenService& service = detail::ServiceFor(transform, what);
    std::weak_ptr<Transform> weak = WeakFrom(transform);
    TweenManager::Getter<T> get = [weak, read]() -> T {
        auto t = Alive(weak);
        return t ? read(*t) : T{};
    };
    TweenManager::Setter<T> set = [weak, write](const T& value) {
        if (auto t = Alive(weak)) write(*t, value);
    };
    Tween tween = service.Manager().To<T>(std::move(get), std::move(set), end, duration);
    return detail::TrackTarget(service, transform, std::move(tween));
}

struct Accessors {
    std::weak_ptr<Transform> weak;

    TweenManager::Getter<glm::vec3> WorldPosition() const {
        // The init capture copies the weak pointer. Capturing `this` would dangle, because the
        // Accessors is a local of the shortcut and is gone while the tween still runs.
        return [w = weak] {
            auto t = Alive(w);
            return t ? t->WorldPosition() : glm::vec3(0.0f);
        };
    }
    TweenManager::Setter<glm::vec3> SetWorldPosition() const {
        return [w = weak](const glm::vec3& v) {
            if (auto t = Alive(w)) t->SetWorldPosition(v);
        };
    }
    TweenManager::Getter<glm::vec3> LocalScale() const {
        return [w = weak] {
            auto t = Alive(w);
            return t ? t->LocalScale() : glm::vec3(0.0f);
        };
    }
    TweenManager::Setter<glm::vec3> SetLocalScale() const {
        return [w = weak](const glm::vec3& v) {
            if (auto t = Alive(w)) t->SetLocalScale(v);
        };
    }
};

}  // namespace

// A Transform is keyed by its GameObject, so DOKill on either ends the same tweens. Any other
// component keeps its own address, and DOKill on its GameObject does not match tweens tagged with
// that.
const void* TweenKey(const Object& object) {
    if (const auto* t = dynamic_cast<const Transform*>(&object)) {
        // Converted to Object first, as `&object` below already is: a base subobject may sit at
        // another address than the whole object, and keys are compared as plain addresses.
        return static_cast<const Object*>(&t->GetGameObject());
    }
    return &object;
}

Tween DOMove(Transform& transform, glm::vec3 end, float duration) {
    return TransformTween<glm::vec3>(
        transform, "DOMove", end, duration, [](const Transform& t) { return t.WorldPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetWorldPosition(v); });
}

Tween DOMoveY(Transform& transform, float endY, float duration) {
    return TransformTween<float>(
        transform, "DOMoveY", endY, duration, [](const Transform& t) { return t.WorldPosition().y; },
        [](Transform& t, const float& y) {
            // x and z are read again at every step, so other code may move them meanwhile: at (3,
            // 1, 5) a y of 2 writes (3, 2, 5). A setter that kept the position from the start
            // would undo such moves.
            glm::vec3 p = t.WorldPosition();
            p.y = y;
            t.SetWorldPosition(p);
        });
}

Tween DOLocalMove(Transform& transform, glm::vec3 end, float duration) {
    return TransformTween<glm::vec3>(
        transform, "DOLocalMove", end, duration, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
}

Tween DOLocalMoveY(Transform& transform, float endY, float duration) {
    return TransformTween<float>(
        transform, "DOLocalMoveY", endY, duration, [](const Transform& t) { return t.LocalPosition().y; },
        [](Transform& t, const float& y) {
            glm::vec3 p = t.LocalPosition();
            p.y = y;
            t.SetLocalPosition(p);
        });
}

Tween DOScale(Transform& transform, glm::vec3 end, float duration) {
    return TransformTween<glm::vec3>(
        transform, "DOScale", end, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}

Tween DOScale(Transform& transform, float end, float duration) {
    return DOScale(transform, glm::vec3(end), duration);
}

Tween DORotate(Transform& transform, glm::vec3 eulerDegrees, float duration, TweenManager::RotateMode mode) {
    TweenService& service = detail::ServiceFor(transform, "DORotate");
    std::weak_ptr<Transform> weak = WeakFrom(transform);
    TweenManager::Getter<glm::quat> get = [weak] {
        auto t = Alive(weak);
        // glm::quat takes w first, so this is the identity rotation; an all-zero quaternion would
        // be no rotation at all.
        return t ? t->WorldRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    };
    TweenManager::Setter<glm::quat> set = [weak](const glm::quat& q) {
        if (auto t = Alive(weak)) t->SetWorldRotation(q);
    };
    Tween tween = service.Manager().Rotate(std::move(get), std::move(set), eulerDegrees, duration, mode);
    return detail::TrackTarget(service, transform, std::move(tween));
}

Tween DOLocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration,
                    TweenManager::RotateMode mode) {
    TweenService& service = detail::ServiceFor(transform, "DOLocalRotate");
    std::weak_ptr<Transform> weak = WeakFrom(transform);
    TweenManager::Getter<glm::quat> get = [weak] {
        auto t = Alive(weak);
        return t ? t->LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    };
    TweenManager::Setter<glm::quat> set = [weak](const glm::quat& q) {
        if (auto t = Alive(weak)) t->SetLocalRotation(q);
    };
    Tween tween = service.Manager().Rotate(std::move(get), std::move(set), eulerDegrees, duration, mode);
    return detail::TrackTarget(service, transform, std::move(tween));
}

Tween DOPath(Transform& transform, std::vector<glm::vec3> points, float duration, int subdivisions) {
    TweenService& service = detail::ServiceFor(transform, "DOPath");
    const Accessors a{WeakFrom(transform)};
    Tween tween = service.Manager().Path(a.WorldPosition(), a.SetWorldPosition(), std::move(points), duration,
                                         subdivisions);
    return detail::TrackTarget(service, transform, std::move(tween));
}

Tween DOPunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    TweenService& service = detail::ServiceFor(transform, "DOPunchScale");
    const Accessors a{WeakFrom(transform)};
    // The punch returns to the scale read at its start, so one begun while another still runs
    // takes whatever scale it finds at that moment as its resting value.
    Tween tween =
        service.Manager().Punch(a.LocalScale(), a.SetLocalScale(), punch, duration, vibrato, elasticity);
    return detail::TrackTarget(service, transform, std::move(tween));
}

Tween DOShakeScale(Transform& transform, glm::vec3 strength, float duration,
                   TweenManager::ShakeOptions options) {
    TweenService& service = detail::ServiceFor(transform, "DOShakeScale");
    const Accessors a{WeakFrom(transform)};
    Tween tween = service.Manager().Shake(a.LocalScale(), a.SetLocalScale(), strength, duration, options);
    return detail::TrackTarget(service, transform, std::move(tween));
}

Tween DOShakeScale(Transform& transform, float strength, float duration, TweenManager::ShakeOptions options) {
    return DOShakeScale(transform, glm::vec3(strength), duration, options);
}

Tween DOJump(Transform& transform, glm::vec3 end, float jumpPower, int jumps, float duration) {
    TweenService& service = detail::ServiceFor(transform, "DOJump");
    // Zero or negative counts become one hop; with 0, `along` below would stay 0 and the path
    // would have no arc.
    const int hops = std::max(jumps, 1);
    std::weak_ptr<Transform> weak = WeakFrom(transform);
    // The progress 0..1 is what is tweened; the start point is read when the tween starts (after any delay),
    // like every other tween's start value.
    auto start = std::make_shared<glm::vec3>(0.0f);
    TweenManager::Getter<float> get = [weak, start] {
        // Reading the start value has a side effect: it stores the start point in the shared
        // vector, which the setter reaches through its own copy of the pointer. The returned 0 is
        // the starting progress.
        if (auto t = Alive(weak)) *start = t->WorldPosition();
        return 0.0f;
    };
    TweenManager::Setter<float> set = [weak, start, end, jumpPower, hops](const float& progress) {
        auto t = Alive(weak);
        if (!t) return;
        // With 2 hops, progress 0.25 gives along 0.5 and hop 0.5, the top of the first arc;
        // progress 0.5 gives along 1 and hop 0, the landing between the hops.
        const float along = progress * static_cast<float>(hops);
        const float hop = along - std::floor(along);  // 0..1 within the current hop, 0 again on landing
        glm::vec3 p = glm::mix(*start, end, progress);
        // 4 * hop * (1 - hop) is a parabola, 0 at both ends and 1 at hop 0.5, so each hop peaks
        // `jumpPower` above the straight line. At progress 1 the arc is zero anyway; the test
        // matters for an ease that overshoots 1, where another hop would otherwise begin.
        if (progress < 1.0f) p.y += jumpPower * 4.0f * hop * (1.0f - hop);
        t->SetWorldPosition(p);
    };
    Tween tween = service.Manager().To<float>(std::move(get), std::move(set), 1.0f, duration);
    tween.SetEase(Ease::Linear);  // even hops; the hop arcs themselves give the ease-in-out feel
    return detail::TrackTarget(service, transform, std::move(tween));
}

int DOKill(const Object& target, bool complete) {
    TweenService* service = detail::FindServiceFor(target);
    // KillByTarget ends whole sequences, so tweens of other objects in the same sequence stop too.
    return service != nullptr ? service->Manager().KillByTarget(TweenKey(target), complete) : 0;
}

bool IsTweening(const Object& target) {
    TweenService* service = detail::FindServiceFor(target);
    return service != nullptr && service->Manager().IsTweening(TweenKey(target));
}

}  // namespace engine
