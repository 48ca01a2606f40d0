/*
 * Wraps an engine camera with activation, targeting and noise-driven shakes. SetShake either
 * silences the noise or starts the Shake routine, which fades both gains in and out through tweens
 * built by TweenGain. The routine and the two tweens run separately, so interrupting a shake means
 * stopping the routine and killing the tweens. isShaking stays true past the visible shake, until
 * the routine's last wait ends.
 */
#include "game/Gameplay/detail/VirtualCamera.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"

namespace game {

void VirtualCamera::Awake() {
    // A camera already assigned wins, then one found on the object; a new one is added only as a
    // last resort.
    if (!cm) cm = GetGameObject().GetComponent<engine::VirtualCameraComponent>();
    if (!cm) cm = &GetGameObject().AddComponent<engine::VirtualCameraComponent>();
}

void VirtualCamera::OnDestroy() {
    // The tweens write through this component; none may outlive it.
    KillGainTweens();
}

bool VirtualCamera::IsActive() const {
    return GetGameObject().ActiveSelf();
}

engine::VirtualCameraComponent* VirtualCamera::EngineCamera() const {
    // An object that starts inactive has not awoken yet; its engine camera is found without Awake.
    auto* camera = cm ? cm : GetGameObject().GetComponent<engine::VirtualCameraComponent>();
    return camera != nullptr && !camera->IsDestroyed() ? camera : nullptr;
}

glm::vec3 VirtualCamera::ViewPosition() const {
    auto* camera = EngineCamera();
    if (!camera) return GetTransform().WorldPosition();
    // The offset is added in world axes, ignoring the target's rotation: a target at (0, 1, 0)
    // with offset (0, 5, -10) gives (0, 6, -10).
    if (engine::Transform* followed = camera->Follow())
        return followed->WorldPosition() + camera->followOffset;
    return camera->GetTransform().WorldPosition();
}

void VirtualCamera::SetActive(bool isActive) {
    if (IsActive() == isActive) return;
    // Deactivating the object also stops every routine hosted here, the shake's among them.
    GetGameObject().SetActive(isActive);
    // Stopping the routine alone would leave the gains at their last values; SetShake(nullptr)
    // also kills the tweens and zeroes them.
    if (noiseRoutine) {
        StopRoutine(*noiseRoutine);
        SetShake(nullptr);
    }
}

void VirtualCamera::LookAt(engine::Transform* target) {
    auto* camera = EngineCamera();
    if (!camera) return;
    // One target serves for both aim and position, and null clears both.
    camera->SetLookAt(target);
    camera->SetFollow(target);
}

void VirtualCamera::ResetLook() {
    LookAt(nullptr);
}

engine::MultiChannelPerlin* VirtualCamera::Noise() const {
    auto* camera = EngineCamera();
    return camera ? camera->Noise() : nullptr;
}

void VirtualCamera::KillGainTweens() {
    amplitudeTween.Kill();
    frequencyTween.Kill();
}

// Does not test isShaking: a call during a shake replaces it, and the new fade starts from the
// gains reached so far.
void VirtualCamera::SetShake(const CameraShake* shake) {
    engine::MultiChannelPerlin* noise = Noise();
    if (!noise) {
        isShaking = false;
        return;
    }
    if (!shake || !shake->noise || !IsActiveAndEnabled()) {
        // A shake still fading in would otherwise raise the gains again after they were zeroed.
        if (noiseRoutine) StopRoutine(*noiseRoutine);
        KillGainTweens();
        isShaking = false;
        noise->SetAmplitudeGain(0.0f);
        noise->SetFrequencyGain(0.0f);
        return;
    }
    if (noiseRoutine) StopRoutine(*noiseRoutine);
    KillGainTweens();
    noiseRoutine = StartRoutine(Shake(*shake));
}

// Tweens the amplitude gain when the flag is true, otherwise the frequency gain. Both accessors
// look the noise up again on each call, so once the camera is gone reads give 0 and writes are
// dropped.
engine::Tween VirtualCamera::TweenGain(bool amplitude, float end, float seconds) {
    auto& tweens = engine::TweenService::Require(GetGameObject().GetEngine(), "VirtualCamera::SetShake");
    std::weak_ptr<VirtualCamera> self = engine::WeakFrom(*this);
    auto get = [self, amplitude]() -> float {
        auto camera = self.lock();
        auto* noise = camera && !camera->IsDestroyed() ? camera->Noise() : nullptr;
        if (!noise) return 0.0f;
        return amplitude ? noise->AmplitudeGain() : noise->FrequencyGain();
    };
    auto set = [self, amplitude](const float& value) {
        auto camera = self.lock();
        auto* noise = camera && !camera->IsDestroyed() ? camera->Noise() : nullptr;
        if (!noise) return;
        if (amplitude) {
            noise->SetAmplitudeGain(value);
        } else {
            noise->SetFrequencyGain(value);
        }
    };
    return tweens.Manager().To<float>(std::move(get), std::move(set), end, seconds);
}

// Takes the settings by value, because the routine goes on after SetShake has returned and the
// caller's object may be gone.
engine::Routine VirtualCamera::Shake(CameraShake shake) {
    // With a transitionTime of 0.3 and a duration of 0.5, the gains peak at 0.15 s, reach zero at
    // 0.3 s, and isShaking clears at about 0.8 s.
    const float half = shake.transitionTime * 0.5f;
    if (auto* noise = Noise()) noise->SetProfile(shake.noise->shakeNoise);
    isShaking = true;
    amplitudeTween = TweenGain(true, shake.noise->amplitudeGain, half);
    frequencyTween = TweenGain(false, shake.noise->frequencyGain, half);
    co_await engine::WaitForSeconds{half};
    // A fade-in that starts a frame late has one step left; the fade-out must not race it.
    KillGainTweens();
    amplitudeTween = TweenGain(true, 0.0f, half);
    frequencyTween = TweenGain(false, 0.0f, half);
    co_await engine::WaitForSeconds{half};
    // The gains are already zero here; this wait only prolongs isShaking.
    co_await engine::WaitForSeconds{shake.duration};
    isShaking = false;
}

}  // namespace game
