#include "game/Gameplay/detail/CharacterCanvasController.h"

#include "engine/core/Transform.h"
#include "game/Gameplay/CameraCommands.h"

namespace game {

void CharacterCanvasController::Start() {
    if (initOnStart) Init();
}

void CharacterCanvasController::Init() {
    if (loop.IsRunning()) return;
    loop = StartRoutine(Billboard());
}

void CharacterCanvasController::Face() {
    auto controller = TryGetCamerasController(gameCamerasController);
    auto* camera = controller ? controller->CurrentCamera() : nullptr;
    if (!camera) return;
    // The view position, not the camera object's: a following camera sits where its target leads it.
    GetTransform().LookAt(camera->ViewPosition());
}

engine::Routine CharacterCanvasController::Billboard() {
    while (true) {
        Face();
        co_await engine::NextFrame{};
    }
}

}  // namespace game
