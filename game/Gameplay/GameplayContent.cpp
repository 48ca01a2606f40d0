#include "game/Gameplay/GameplayContent.h"

#include "engine/di/ComponentInjectors.h"
#include "game/Gameplay/CameraTargets.h"
#include "game/Gameplay/CharacterCanvasController.h"
#include "game/Gameplay/CharacterAnimationHandler.h"
#include "game/Gameplay/CharacterFxPlayer.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameCamerasController.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/Scaler.h"
#include "game/Gameplay/Throwable.h"
#include "game/Gameplay/ThrowableInitialPoint.h"
#include "game/Gameplay/VirtualCamera.h"

namespace game {

void RegisterGameplayContent(engine::ComponentRegistry& registry) {
    registry.Register<CharacterView>("CharacterView")
        .Field("animationHandler", &CharacterView::animationHandler)
        .Field("fxPlayer", &CharacterView::fxPlayer)
        .Field("fxPlaceolder", &CharacterView::fxPlaceolder);
    registry.Register<CharacterAnimationHandler>("CharacterAnimationHandler")
        .Field("animationLocation", &CharacterAnimationHandler::animationLocation)
        .Field("animatedCharacterType", &CharacterAnimationHandler::animatedCharacterType)
        .Field("animator", &CharacterAnimationHandler::animator);
    registry.Register<CharacterFxPlayer>("CharacterFxPlayer")
        .Field("sleepingFxPrefab", &CharacterFxPlayer::sleepingFxPrefab)
        .Field("Head", &CharacterFxPlayer::Head)
        .Field("Body", &CharacterFxPlayer::Body)
        .Field("Feet", &CharacterFxPlayer::Feet);
    registry.Register<DrowselLevelView>("DrowselLevelView")
        .Field("LevelType", &DrowselLevelView::LevelType)
        .Field("ThrowableInitialPoint", &DrowselLevelView::ThrowableInitialPoint)
        .Field("CameraTargets", &DrowselLevelView::CameraTargets);
    registry.Register<CameraTargets>("CameraTargets")
        .Field("MainTarget", &CameraTargets::MainTarget)
        .Field("PickableObjectsView", &CameraTargets::PickableObjectsView)
        .Field("SecurityAlarmInvokerView", &CameraTargets::SecurityAlarmInvokerView);
    registry.Register<ThrowableInitialPoint>("ThrowableInitialPoint");
    registry.Register<Pickable>("Pickable")
        .Field("scaler", &Pickable::scaler)
        .Field("unscaleDelay", &Pickable::unscaleDelay);
    registry.Register<Throwable>("Throwable")
        .Field("fxEffect", &Throwable::fxEffect)
        .Field("fxTarget", &Throwable::fxTarget);
    registry.Register<Scaler>("Scaler")
        .Field("scalable", &Scaler::scalable)
        .Field("IsScaleNeeded", &Scaler::IsScaleNeeded)
        .Field("scaleSmall", &Scaler::scaleSmall)
        .Field("scaleLarge", &Scaler::scaleLarge)
        .Field("scaleDuration", &Scaler::scaleDuration)
        .Field("unScaleDuration", &Scaler::unScaleDuration)
        .Field("shakeScale", &Scaler::shakeScale)
        .Field("shakeDuration", &Scaler::shakeDuration);
    registry.Register<ObjectThrowHandler>("ObjectThrowHandler");
    registry.Register<VirtualCamera>("VirtualCamera")
        .Field("cameraType", &VirtualCamera::type)
        .Field("cm", &VirtualCamera::cm);
    registry.Register<GameCamerasController>("GameCamerasController")
        .Field("shakes", &GameCamerasController::shakeAssets)
        .Field("cameras", &GameCamerasController::cameras)
        .Field("levelCompletedFXPosition", &GameCamerasController::levelCompletedFXPosition)
        .Field("levelCompletedFX", &GameCamerasController::levelCompletedFX);
    registry.Register<CharacterCanvasController>("CharacterCanvasController")
        .Field("initOnStart", &CharacterCanvasController::initOnStart);

    engine::di::ComponentInjectors::Register<CharacterView>();
    engine::di::ComponentInjectors::Register<CharacterFxPlayer>();
    engine::di::ComponentInjectors::Register<ThrowableInitialPoint>();
    engine::di::ComponentInjectors::Register<Throwable>();
    engine::di::ComponentInjectors::Register<ObjectThrowHandler>();
    engine::di::ComponentInjectors::Register<GameCamerasController>();
    engine::di::ComponentInjectors::Register<CharacterCanvasController>();
}

}  // namespace game
