/*
 * Keeps the scene's virtual cameras in step with the screen being shown. Switching turns cameras
 * on or off by type and remembers the last match weakly, and shaking then reaches just the cameras
 * left active. The main camera and its brain are cached as weak references; the brain tells when
 * an action queued behind a blend may run. Awake loads the shakes and publishes the controller in
 * its container, so injection has to happen before it.
 */
#include "game/Gameplay/GameCamerasController.h"

#include "engine/di/Container.h"

#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystemComponent.h"

namespace game {

namespace {

// Gives a raw pointer while the object exists and is not destroyed, otherwise null. The lock ends
// on return, so use the result at once and do not store it.
template <class T>
T* Alive(const std::weak_ptr<T>& weak) {
    auto locked = weak.lock();
    return locked && !locked->IsDestroyed() ? locked.get() : nullptr;
}

// Asked every frame while an effect plays: walks the hierarchy without listing it.
bool AnyAlive(const engine::GameObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* system = dynamic_cast<const engine::ParticleSystemComponent*>(component.get());
            system && system->IsAlive())
            return true;
    }
    // A parent with no live system of its own still counts as playing while a descendant has one.
    for (const auto& child : object.Children()) {
        if (AnyAlive(*child)) return true;
    }
    return false;
}

// An effect already gone or queued for destruction counts as finished, which ends the polling.
bool PlayedOut(const std::weak_ptr<engine::GameObject>& fx) {
    auto object = fx.lock();
    return !object || object->IsDestroyRequested() || !AnyAlive(*object);
}

// Polled with NextFrame rather than WaitUntil: GCC 12 destroys the temporary WaitUntil of a co_await twice,
// which a predicate capturing more than references does not survive.
engine::Routine RemoveWhenDone(std::weak_ptr<engine::GameObject> fx) {
    // Effects bring no lifetime of their own: once every system has played out, the object goes.
    do {
        // Waiting before the first check gives a new effect a frame to start; tested at once, one
        // with no live particles yet would be removed immediately.
        co_await engine::NextFrame{};
    } while (!PlayedOut(fx));
    // Locked again because PlayedOut is also true for an object that has gone or is already being
    // destroyed.
    if (auto object = fx.lock(); object && !object->IsDestroyRequested()) engine::Object::Destroy(*object);
}

engine::Routine AfterBlend(std::weak_ptr<GameCamerasController> controller, std::function<void()> action) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The controller is locked afresh on each pass, and an expired one ends the loop just as a
    // finished blend does.
    for (auto c = controller.lock(); c && c->IsBlending(); c = controller.lock()) {
        c.reset();  // holds no reference across the wait
        co_await engine::NextFrame{};
    }
    if (action) action();
}

}  // namespace

void GameCamerasController::Awake() {
    // Appending keeps shakes set in code in front, so they win in ShakeCamera, which takes the
    // first match.
    if (resources) {
        for (const auto& path : shakeAssets) shakes.push_back(LoadCameraShake(*resources, path));
    } else if (!shakeAssets.empty()) {
        throw std::logic_error(
            "GameCamerasController was not injected: it needs the resources to load its shakes");
    }
    if (container) {
        registration =
            container->Bind<GameCamerasController>().FromInstance(engine::SharedFrom(*this)).Handle();
    }
    MainCamera();
}

void GameCamerasController::OnDestroy() {
    registration.Withdraw();
}

VirtualCamera* GameCamerasController::CurrentCamera() const {
    return Alive(currentCamera);
}

engine::Camera* GameCamerasController::MainCamera() {
    // The scene may still be loading when this awakes; the camera is looked up again until found.
    if (auto* camera = Alive(mainCamera)) return camera;
    engine::Camera* found = engine::Camera::Main();
    // Camera and brain are replaced together, so a new camera is not paired with the brain of the
    // old one.
    mainCamera = found ? engine::WeakFrom(*found) : std::weak_ptr<engine::Camera>();
    auto* foundBrain = found ? found->GetGameObject().GetComponent<engine::CameraBrainComponent>() : nullptr;
    brain = foundBrain ? engine::WeakFrom(*foundBrain) : std::weak_ptr<engine::CameraBrainComponent>();
    return found;
}

engine::CameraBrainComponent* GameCamerasController::Brain() {
    if (auto* b = Alive(brain)) return b;
    MainCamera();
    return Alive(brain);
}

bool GameCamerasController::IsBlending() {
    auto* b = Brain();
    return b != nullptr && b->IsBlending();
}

void GameCamerasController::SwitchCameraTo(game::CameraType type) {
    for (auto* camera : cameras) {
        if (!camera) continue;
        if (camera->type == type) currentCamera = engine::WeakFrom(*camera);
        camera->SetActive(camera->type == type);
    }
    // Recorded even when no camera matched, so the type can change while the current camera does
    // not.
    currentCameraType = type;
}

void GameCamerasController::ShakeCamera(CameraShakeType shakeType) {
    const CameraShake* shake = nullptr;
    for (const auto& candidate : shakes) {
        if (candidate.type == shakeType) {
            shake = &candidate;
            break;
        }
    }
    if (!shake) return;
    for (auto* camera : cameras) {
        if (camera && camera->IsActive() && !camera->IsShaking()) camera->SetShake(shake);
    }
}

// With two cameras of one type this returns the first listed, whereas SwitchCameraTo leaves the
// last as current.
VirtualCamera* GameCamerasController::GetCamera(game::CameraType type) const {
    for (auto* camera : cameras)
        if (camera && camera->type == type) return camera;
    return nullptr;
}

void GameCamerasController::ExecuteAfterBlend(std::function<void()> action) {
    StartRoutine(AfterBlend(engine::WeakFrom(*this), std::move(action)));
}

engine::GameObject* GameCamerasController::ShowLevelCompletedFX() {
    // Tested before the instantiator, so a controller with no effect configured works without
    // injection here.
    if (levelCompletedFX.empty()) return nullptr;
    if (!instantiator)
        throw std::logic_error(
            "GameCamerasController was not injected: it needs the instantiator to show effects");
    engine::InstantiateDesc desc;
    desc.position = (levelCompletedFXPosition ? *levelCompletedFXPosition : GetTransform()).WorldPosition();
    desc.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    auto fx = instantiator->Instantiate(levelCompletedFX, desc);
    if (!fx) return nullptr;
    if (IsActiveAndEnabled()) StartRoutine(RemoveWhenDone(fx));
    // The pointer goes stale once RemoveWhenDone destroys the object, so callers should not keep
    // it.
    return fx.get();
}

}  // namespace game
