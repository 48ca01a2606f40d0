/*
 * Keeps an object's placement as local position, rotation and scale, and derives the world matrix,
 * rotation and scale from them on demand. Setters that change a local value go through
 * MarkWorldDirty, which flags the subtree; world readers go through UpdateWorld, which rebuilds
 * flagged caches from the ancestors down. World setters convert their argument into the parent's
 * space and hand it to the local setters. SetParent moves the object with the help of Lifecycle
 * and can restore the world pose afterwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/SameBits.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -450 becomes -90 and then 270.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can leave 360 - tiny; snap values that print as 360 back to 0.
    if (d >= 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat EulerDegreesToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEulerDegrees(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; with m(row, col): m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z. glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Euler angles (90, 50, 20) therefore come back as about (90, 30, 0), the same rotation
        // written with no roll.
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform::Transform() {
    isTransform = true;
}

std::shared_ptr<Object> Transform::SharedObject() {
    // A Transform is part of its GameObject: share the object's ownership.
    return std::shared_ptr<Object>(SharedFrom(GetGameObject()), this);
}

void Transform::MarkWorldDirty() {
    // Counted even when already dirty, so every change after a mirror last looked is seen, whatever it read.
    Engine& engine = GetGameObject().GetEngine();
    engine.NoteSceneChange();
    if (movesAreUiChanges) GetGameObject().NoteUiChange();
    // This holds because UpdateWorld cleans the parent before the node itself, so a clean node is
    // not left under a dirty one. Clearing the flags in another order would cut part of the
    // subtree off from later moves.
    if (worldDirty) return;  // dirty nodes have dirty subtrees already
    worldDirty = true;
    for (const auto& child : GetGameObject().Children()) child->GetTransform().MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    local = glm::scale(local, localScale);
    if (const Transform* p = Parent()) {
        // The parent's cache must be current before it is read; the recursion climbs until it
        // meets a clean ancestor or the root.
        p->UpdateWorld();
        world = p->world * local;
        worldRotation = glm::normalize(p->worldRotation * localRotation);
        worldScale = p->worldScale * localScale;
    } else {
        world = local;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    worldDirty = false;
    // Counted per rebuild and not per move, so ten moves between two reads raise the version once.
    ++worldVersion;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    // Animators and tweens write their pose every frame, also while it holds still: an unchanged value
    // must not outdate every list and mirror built from world poses.
    if (SameBits(position, localPosition)) return;
    localPosition = position;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Normalized before the comparison because the stored value is; (2, 0, 0, 0) in w, x, y, z
    // order thus counts as unchanged on an unrotated object.
    const glm::quat normalized = glm::normalize(rotation);
    if (SameBits(normalized, localRotation)) return;
    localRotation = normalized;
    MarkWorldDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEulerDegrees(localRotation);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerDegreesToQuat(degrees));
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    if (SameBits(scale, localScale)) return;
    localScale = scale;
    MarkWorldDirty();
}

glm::vec3 Transform::WorldPosition() const {
    UpdateWorld();
    return glm::vec3(world[3]);
}

void Transform::SetWorldPosition(const glm::vec3& position) {
    if (const Transform* p = Parent()) {
        // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2. The 1
        // in the fourth component makes the parent's translation count.
        SetLocalPosition(glm::vec3(glm::inverse(p->LocalToWorldMatrix()) * glm::vec4(position, 1.0f)));
    } else {
        SetLocalPosition(position);
    }
}

glm::quat Transform::WorldRotation() const {
    UpdateWorld();
    return worldRotation;
}

void Transform::SetWorldRotation(const glm::quat& rotation) {
    if (const Transform* p = Parent()) {
        // World rotation is parent times local, so the parent's inverse goes on the left; the
        // other order would turn about the wrong axes.
        SetLocalRotation(glm::inverse(p->WorldRotation()) * rotation);
    } else {
        SetLocalRotation(rotation);
    }
}

glm::vec3 Transform::WorldEulerAngles() const {
    return QuatToEulerDegrees(WorldRotation());
}

void Transform::SetWorldEulerAngles(const glm::vec3& degrees) {
    SetWorldRotation(EulerDegreesToQuat(degrees));
}

glm::vec3 Transform::WorldScale() const {
    UpdateWorld();
    return worldScale;
}

void Transform::SetWorldScale(const glm::vec3& scale) {
    if (const Transform* p = Parent()) {
        SetLocalScale(scale / p->WorldScale());
    } else {
        SetLocalScale(scale);
    }
}

glm::vec3 Transform::Right() const {
    return WorldRotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return WorldRotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Forward() const {
    return WorldRotation() * glm::vec3(0, 0, 1);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - WorldPosition();
    const float length = glm::length(direction);
    if (length < 1e-6f) return;
    const glm::vec3 forward = direction / length;
    glm::vec3 up = worldUp;
    // An up parallel to the view direction leaves the roll undefined; pick any perpendicular one.
    if (glm::length(glm::cross(forward, up)) < 1e-4f) {
        // With forward straight up, Y would be parallel again, so Z is used; below 0.9 forward is
        // far enough from Y for a usable cross product.
        up = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    SetWorldRotation(glm::quatLookAtLH(forward, glm::normalize(up)));
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return WorldRotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const {
    return glm::inverse(WorldRotation()) * worldDirection;
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p != nullptr ? &p->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const {
    return GetGameObject().ChildCount();
}

Transform& Transform::GetChild(size_t index) const {
    return GetGameObject().GetChild(index).GetTransform();
}

// The checks run before anything is changed, so a throw leaves the hierarchy as it was.
void Transform::SetParent(Transform* parent, bool keepWorld) {
    GameObject& object = GetGameObject();
    if (object.IsDestroyed()) {
        throw std::logic_error("Transform::SetParent on the destroyed object \"" + object.Name() + "\"");
    }
    GameObject* newParent = parent != nullptr ? &parent->GetGameObject() : nullptr;
    // Keeping the same parent also keeps the sibling position; the object is not moved to the end.
    if (newParent == object.Parent()) return;
    if (newParent != nullptr) {
        if (newParent->IsDestroyed() || newParent->destroying) {
            throw std::invalid_argument("Transform::SetParent: the new parent \"" + newParent->Name() +
                                        "\" is destroyed");
        }
        // Attaching an object below itself would close a loop, and the recursive walks over
        // children and parents would not end.
        if (newParent->IsChildOf(object)) {
            throw std::invalid_argument("Transform::SetParent: \"" + newParent->Name() + "\" is \"" +
                                        object.Name() + "\" or one of its descendants");
        }
        if (newParent->OwningEngine() != object.OwningEngine()) {
            throw std::invalid_argument("Transform::SetParent: \"" + newParent->Name() +
                                        "\" belongs to another engine");
        }
    }
    // Read while the old parent is still attached; afterwards the same calls would use the new
    // one.
    const glm::vec3 position = WorldPosition();
    const glm::quat rotation = WorldRotation();
    const glm::vec3 scale = WorldScale();
    // Detach drops the reference held by the parent or the scene, so this one keeps the object
    // alive until Attach stores a new one.
    auto keep = SharedFrom(object);
    Scene& scene = newParent != nullptr ? *newParent->GetScene() : *object.GetScene();
    detail::Lifecycle::Detach(object);
    detail::Lifecycle::Attach(object, newParent, scene);
    // The cached world values still stem from the old parent, and with keepWorld false no setter
    // below would flag them.
    MarkWorldDirty();
    if (keepWorld) {
        SetWorldPosition(position);
        SetWorldRotation(rotation);
        SetWorldScale(scale);
    }
    // Left until the pose is final, as it can run OnEnable and OnDisable callbacks that read it.
    detail::Lifecycle::RefreshActive(object);
}

}  // namespace engine
