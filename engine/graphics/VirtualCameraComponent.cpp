/*
 * Bridges a scene object to the camera library. The component holds weak references to the
 * transforms it follows and looks at, and Sync resolves them and pushes pose, target positions,
 * offsets and lens into the shared camera. Until the next Sync, a change to a target, offset or
 * lens field does not reach that camera, except that clearing a target takes effect at once.
 * Enabling and disabling switch the camera's active flag together with membership of the live
 * list.
 */
#include "engine/graphics/VirtualCameraComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The strong reference ends on return, so the result is a borrowed pointer for immediate use, not
// for storing.
Transform* Alive(const std::weak_ptr<Transform>& target) {
    auto locked = target.lock();
    // The weak pointer shares the object's ownership, which outlives its destruction: check both.
    if (!locked || locked->GetGameObject().IsDestroyed()) return nullptr;
    return locked.get();
}

}  // namespace

VirtualCameraComponent::VirtualCameraComponent()
    : camera(std::make_shared<VirtualCamera>(GetGameObject().Name())) {
    // Not live until enabled on an active object: a camera of an inactive object must not win.
    camera->SetActive(false);
}

Transform* VirtualCameraComponent::Follow() const {
    return Alive(follow);
}

void VirtualCameraComponent::SetFollow(Transform* target) {
    follow = target != nullptr ? WeakFrom(*target) : std::weak_ptr<Transform>();
    if (target == nullptr) camera->ClearFollow();
}

Transform* VirtualCameraComponent::LookAt() const {
    return Alive(lookAt);
}

void VirtualCameraComponent::SetLookAt(Transform* target) {
    lookAt = target != nullptr ? WeakFrom(*target) : std::weak_ptr<Transform>();
    if (target == nullptr) camera->ClearLookAt();
}

MultiChannelPerlin& VirtualCameraComponent::AddNoise(std::shared_ptr<const NoiseSettings> profile,
                                                     float amplitudeGain, float frequencyGain,
                                                     std::uint32_t seed) {
    MultiChannelPerlin& noise = camera->AddNoise(seed);
    noise.SetProfile(std::move(profile));
    noise.SetAmplitudeGain(amplitudeGain);
    noise.SetFrequencyGain(frequencyGain);
    return noise;
}

void VirtualCameraComponent::Sync(float aspect) {
    const Transform& t = GetTransform();
    camera->SetPose(t.WorldPosition(), t.WorldRotation());
    // Targets are resolved anew on each call, so one destroyed since the last Sync clears the
    // follow instead of leaving a stale position.
    if (Transform* target = Follow()) {
        camera->SetFollow(target->WorldPosition());
    } else {
        camera->ClearFollow();
    }
    if (Transform* target = LookAt()) {
        camera->SetLookAt(target->WorldPosition());
    } else {
        camera->ClearLookAt();
    }
    camera->followOffset = followOffset;
    camera->lookAtOffset = lookAtOffset;
    camera->lens = CameraLens{fieldOfView, nearClip, farClip, aspect};
}

VirtualCameraComponent::~VirtualCameraComponent() {
    // This may repeat a removal already done by OnDisable or OnDestroy, so Remove has to accept a
    // component that is no longer listed.
    LiveList<VirtualCameraComponent>::Remove(this);
}

void VirtualCameraComponent::OnEnable() {
    camera->SetActive(true);
    LiveList<VirtualCameraComponent>::Add(this);
}

void VirtualCameraComponent::OnDisable() {
    camera->SetActive(false);
    LiveList<VirtualCameraComponent>::Remove(this);
}

void VirtualCameraComponent::OnDestroy() {
    LiveList<VirtualCameraComponent>::Remove(this);
    // Dropping the camera lets the brain's weak reference expire, so it leaves the selection for good.
    camera->SetActive(false);
    // A fresh camera rather than null keeps Camera() and Priority() dereferenceable after
    // destruction; only the name carries over.
    camera = std::make_shared<VirtualCamera>(camera->Name());
    camera->SetActive(false);
}

}  // namespace engine
