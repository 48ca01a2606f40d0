#pragma once
// A billboard for a character's canvas: keeps it turned to the camera the player sees the level through.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "engine/di/Lazy.h"
#include "game/Gameplay/GameCamerasController.h"

namespace game {

/// Init() starts the loop; it runs while the component is active and enabled and stops when it is
/// destroyed. Without a cameras controller (or a current camera) the canvas keeps its rotation. Main
/// thread only.
class CharacterCanvasController final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&CharacterCanvasController::gameCamerasController));
    }

    /// Set in content: call Init() at Start (for canvases not wired to anything else).
    bool initOnStart = false;

    /// Starts the billboard loop (once; a second call does nothing while it runs): every frame, turns this
    /// transform's forward axis to point at the current virtual camera.
    void Init();

protected:
    void Start() override;

private:
    engine::Routine Billboard();
    void Face();

    engine::di::Lazy<GameCamerasController> gameCamerasController;
    engine::RoutineHandle loop;
};

}  // namespace game
