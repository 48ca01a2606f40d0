#pragma once
// Virtual cameras, a cameras controller bound in the fixture's container, and a main camera with a brain.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraBrainComponent.h"
#include "engine/graphics/VirtualCameraComponent.h"
#include "game/Gameplay/GameCamerasController.h"
#include "game/Gameplay/detail/VirtualCamera.h"
#include "tests/game/Gameplay/GameplayTestSupport.h"

namespace gameplay_tests {

class CamerasFixture : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        container.BindInstance(
            std::shared_ptr<engine::di::Container>(&container, [](engine::di::Container*) {}));
    }

    /// A live camera of `type` at `position`; with `noise` its engine camera has a silent noise stage.
    game::VirtualCamera& MakeCamera(game::CameraType type, const std::string& name, bool noise = true,
                                    glm::vec3 position = glm::vec3(0.0f)) {
        auto object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->GetTransform().SetWorldPosition(position);
        auto& cm = object->AddComponent<engine::VirtualCameraComponent>();
        if (noise) cm.AddNoise(nullptr, 0.0f, 0.0f);
        auto& camera = object->AddComponent<game::VirtualCamera>();
        camera.type = type;
        camera.cm = &cm;
        object->SetActive(true);
        return camera;
    }

    /// The controller, injected from the fixture's container (where it then binds itself).
    game::GameCamerasController& MakeController(std::vector<game::VirtualCamera*> cameras,
                                                std::vector<game::CameraShake> shakes = {}) {
        auto& controller = Make<game::GameCamerasController>("GameCameras");
        controller.cameras = std::move(cameras);
        controller.shakes = std::move(shakes);
        return controller;
    }

    /// The scene's main camera, with a brain blending over `blendSeconds`.
    engine::CameraBrainComponent& MakeMainCamera(float blendSeconds) {
        auto object = engine::GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        object->AddComponent<engine::Camera>();
        auto& brain = object->AddComponent<engine::CameraBrainComponent>();
        brain.SetDefaultBlend({engine::CameraBrain::BlendStyle::EaseInOut, blendSeconds});
        return brain;
    }

    /// A shake of `type` fading to the given gains over `transition` seconds, then refusing for `duration`.
    static game::CameraShake Shake(game::CameraShakeType type, float amplitude, float frequency,
                                   float transition, float duration) {
        auto noise = std::make_shared<game::CameraNoise>();
        noise->amplitudeGain = amplitude;
        noise->frequencyGain = frequency;
        noise->shakeNoise = game::CameraNoiseProfileNamed("Shake6D");
        return game::CameraShake{type, noise, transition, duration};
    }

    static float Amplitude(game::VirtualCamera& camera) { return camera.Camera()->Noise()->AmplitudeGain(); }
    static float Frequency(game::VirtualCamera& camera) { return camera.Camera()->Noise()->FrequencyGain(); }
};

}  // namespace gameplay_tests
