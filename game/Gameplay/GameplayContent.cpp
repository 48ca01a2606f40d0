/*
 * Connects the gameplay components to content files and to dependency injection. Each component
 * type is registered under a name, and its chained fields pair a content key with the member that
 * receives the value; a few fields use a small function instead because the written form differs
 * from the stored one. Types that take services are also listed with the component injectors, a
 * separate step from naming their fields. Interactable props are handled by a helper that the
 * public entry point calls at its end. Registration has to come before content naming these types
 * is read.
 */
#include "game/Gameplay/GameplayContent.h"

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/ComponentRegistry.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/render/Colour.h"
#include "engine/tween/Ease.h"
#include "game/Gameplay/CFXAutoDestruction.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/CursorFollower.h"
#include "game/Gameplay/Destructible.h"
#include "game/Gameplay/DragToDeliver.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameCamerasController.h"
#include "game/Gameplay/GitterMover.h"
#include "game/Gameplay/Influenceable.h"
#include "game/Gameplay/ItemsColorChanger.h"
#include "game/Gameplay/LevelResultView.h"
#include "game/Gameplay/NavMeshWanderer.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/PickableView.h"
#include "game/Gameplay/Respawnable.h"
#include "game/Gameplay/SingleApplicable.h"
#include "game/Gameplay/ThrowAimPreview.h"
#include "game/Gameplay/Throwable.h"
#include "game/Gameplay/ThrowableInitialPoint.h"
#include "game/Gameplay/Tutorial.h"
#include "game/Gameplay/detail/CameraTargets.h"
#include "game/Gameplay/detail/CharacterAnimationHandler.h"
#include "game/Gameplay/detail/CharacterCanvasController.h"
#include "game/Gameplay/detail/CharacterFxPlayer.h"
#include "game/Gameplay/detail/CharacterProgressView.h"
#include "game/Gameplay/detail/CheckMark.h"
#include "game/Gameplay/detail/GameLevelNumberDisplayer.h"
#include "game/Gameplay/detail/LevelProgressBar.h"
#include "game/Gameplay/detail/RestartButton.h"
#include "game/Gameplay/detail/Scaler.h"
#include "game/Gameplay/detail/SleeperFace.h"
#include "game/Gameplay/detail/TutorialHint.h"
#include "game/Gameplay/detail/VirtualCamera.h"

namespace game {

namespace {

/// "#RRGGBB" (or "#RRGGBBAA") as an sRGB colour.
glm::vec4 HexColour(const std::string& text) {
    // The length includes the leading sign: 7 characters mean six colour digits, and 9 add two for
    // alpha. Other lengths are reported as a field error.
    if (text.size() != 7 && text.size() != 9) throw engine::FieldError("", "expected a colour \"#RRGGBB\"");
    const auto value = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    // With eight digits the alpha is the low byte. "#FF804080" parses to 0xFF804080; shifting by 8
    // leaves the colour 0xFF8040, and the low byte 0x80 is 128, giving an alpha of 128 / 255,
    // about 0.5.
    return text.size() == 7 ? engine::Rgb(value)
                            : engine::Rgb(value >> 8, static_cast<float>(value & 0xFFu) / 255.0f);
}

/// The interactable props, the carried applicables and the roaming obstacles.
void RegisterInteractables(engine::ComponentRegistry& registry) {
    // In these chains the string is what content files write and the member pointer is where the
    // value lands. A member can be renamed freely, but changing a string breaks the content that
    // uses it.
    registry.Register<SingleApplicable>("SingleApplicable")
        .Field("Type", &SingleApplicable::Type)
        .Field("fxEffect", &SingleApplicable::fxEffect)
        .Field("fxTarget", &SingleApplicable::fxTarget)
        .Field("throwDuration", &SingleApplicable::throwDuration)
        .Field("throwCurveHeight", &SingleApplicable::throwCurveHeight)
        .Field("rotationDuringThrow", &SingleApplicable::rotationDuringThrow)
        .Field("model", &SingleApplicable::model)
        .Field("respawnable", &SingleApplicable::respawnable);
    registry.Register<Influenceable>("Influenceable").Field("Type", &Influenceable::Type);
    // Type is named again for this class, as its chain does not refer to the one for
    // Influenceable. A field added there has to be added here as well if sleeping props should
    // accept it.
    registry.Register<SleepingInfluenceable>("SleepingInfluenceable")
        .Field("Type", &SleepingInfluenceable::Type)
        .Field("InfluenceDebug", &SleepingInfluenceable::InfluenceDebug);
    registry.Register<SunbathingInfluenceable>("SunbathingInfluenceable")
        .Field("Type", &SunbathingInfluenceable::Type);
    registry.Register<Respawnable>("Respawnable")
        .Field("scaler", &Respawnable::scaler)
        .Field("rb", &Respawnable::rb)
        .Field("model", &Respawnable::model);
    // The values are split between pieces of the prop, such as its collider, renderers and
    // fracture root, and two numbers that tune it, unscaleDelay and burstSpeed.
    registry.Register<Destructible>("Destructible")
        .Field("interactWith", &Destructible::interactWith)
        .Field("collider", &Destructible::collider)
        .Field("meshRenderer", &Destructible::meshRenderer)
        .Field("additionalMeshRenderer", &Destructible::additionalMeshRenderer)
        .Field("fracturesRoot", &Destructible::fracturesRoot)
        .Field("unscaleDelay", &Destructible::unscaleDelay)
        .Field("burstSpeed", &Destructible::burstSpeed);
    // The key "coloredMateral" is spelled like the member, and content has to use exactly this
    // spelling. It has its own reader because the material may be written in two forms, a plain
    // colour string or an object.
    registry.Register<ItemsColorChanger>("ItemsColorChanger")
        .Field("meshRenderer", &ItemsColorChanger::meshRenderer)
        .Field("colliders", &ItemsColorChanger::colliders)
        .Field("coloredMateral", [](ItemsColorChanger& c, const nlohmann::ordered_json& json,
                                    const engine::TemplateReferences&) {
            const engine::ContentValue value(json, "");
            std::string colour;
            // The short form sets the colour alone and returns, so gloss and rim keep the values
            // the component already has.
            if (value.IsString()) {
                c.coloredMateral.colour = HexColour(value.As<std::string>());
                return;
            }
            engine::ContentObject material(value);
            // In the object form the colour must be present, while gloss and rim are read straight
            // into the component. Rejecting unknown keys turns a misspelt one into an error
            // instead of a silently ignored setting. For example, {"colour": "#FF8040", "gloss":
            // 0.5} sets the colour and a gloss of 0.5.
            material.Required("colour", colour)
                .Field("gloss", c.coloredMateral.gloss)
                .Field("rim", c.coloredMateral.rim)
                .RejectUnknownKeys();
            // The colour passes through a local string because content holds hex text while the
            // material stores a vector, so it can be converted only after the chain above has read
            // it.
            c.coloredMateral.colour = HexColour(colour);
        });
    registry.Register<CFXAutoDestruction>("CFXAutoDestruction")
        .Field("OnlyDeactivate", &CFXAutoDestruction::OnlyDeactivate);
    registry.Register<CursorFollower>("CursorFollower")
        .Field("riseDuration", &CursorFollower::riseDuration)
        .Field("rotationSpeed", &CursorFollower::rotationSpeed)
        .Field("movementSpeed", &CursorFollower::movementSpeed);
    registry.Register<GitterMover>("GitterMover")
        .Field("movingCube", &GitterMover::movingCube)
        .Field("speed", &GitterMover::speed)
        .Field("magnitude", &GitterMover::magnitude);
    registry.Register<PickableView>("PickableView")
        .Field("cursorFollower", &PickableView::cursorFollower)
        .Field("rigidbody", &PickableView::rigidbody)
        .Field("gitterMover", &PickableView::gitterMover)
        .Field("Applicable", &PickableView::Applicable)
        .Field("goBackDuration", &PickableView::goBackDuration)
        .Field("respawnable", &PickableView::respawnable);
    // Content supplies the view and the drag tuning here; whatever this component takes by
    // injection depends on the injector entry at the end of this function.
    registry.Register<DragToDeliver>("DragToDeliver")
        .Field("view", &DragToDeliver::view)
        .Field("pressMask", &DragToDeliver::pressMask)
        .Field("riseHeight", &DragToDeliver::riseHeight)
        .Field("deliverRadius", &DragToDeliver::deliverRadius)
        .Field("respawnDelay", &DragToDeliver::respawnDelay);
    registry.Register<NavMeshWanderer>("NavMeshWanderer")
        .Field("body", &NavMeshWanderer::body)
        .Field("speed", &NavMeshWanderer::speed)
        .Field("wanderRadius", &NavMeshWanderer::wanderRadius)
        .Field("pauseSeconds", &NavMeshWanderer::pauseSeconds)
        .Field("blockLayers", &NavMeshWanderer::blockLayers);

    // Of the types in this function, these two are also registered for injection. A prop that
    // starts to need a service must be added here too, since naming its fields does not make it
    // injectable.
    engine::di::ComponentInjectors::Register<SingleApplicable>();
    engine::di::ComponentInjectors::Register<DragToDeliver>();
}

}  // namespace

// Registers the types that are not interactable props, then their injectors, then the props
// through the helper. Injection entries are kept apart from the field chains, so a new injectable
// component needs a line in both places.
void RegisterGameplayContent(engine::ComponentRegistry& registry) {
    // The key "fxPlaceolder" follows the member's spelling, and content must match it letter for
    // letter.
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
    // Just the three members that content sets have keys. The character, applicable and
    // respawnable lists and the win flag are runtime state rebuilt or reset for each level, so a
    // value in content would have no lasting meaning.
    registry.Register<DrowselLevelView>("DrowselLevelView")
        .Field("LevelType", &DrowselLevelView::LevelType)
        .Field("ThrowableInitialPoint", &DrowselLevelView::ThrowableInitialPoint)
        .Field("CameraTargets", &DrowselLevelView::CameraTargets);
    // CameraTargets is both a component type here and a key of DrowselLevelView, where it points
    // to a component of this type.
    registry.Register<CameraTargets>("CameraTargets")
        .Field("MainTarget", &CameraTargets::MainTarget)
        .Field("PickableObjectsView", &CameraTargets::PickableObjectsView)
        .Field("SecurityAlarmInvokerView", &CameraTargets::SecurityAlarmInvokerView);
    // It has no fields to set, yet it must be registered so that content can place one and
    // DrowselLevelView can point to it.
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
    // No fields here: the throw forces and clamps are read into ObjectThrowHandlerSettings, a
    // settings asset, so tuning a throw does not mean editing the object that carries this
    // component.
    registry.Register<ObjectThrowHandler>("ObjectThrowHandler");
    registry.Register<ThrowAimPreview>("ThrowAimPreview")
        .Field("dots", &ThrowAimPreview::dots)
        .Field("dotRadius", &ThrowAimPreview::dotRadius)
        .Field("lift", &ThrowAimPreview::lift)
        .Field("maxLeanDegrees", &ThrowAimPreview::maxLeanDegrees);
    registry.Register<SleeperFace>("SleeperFace")
        .Field("character", &SleeperFace::character)
        .Field("asleepFace", &SleeperFace::asleepFace)
        .Field("awakeFace", &SleeperFace::awakeFace);
    // The key "cameraType" fills the member called type, the value that SwitchCameraTo and
    // GetCamera compare against.
    registry.Register<VirtualCamera>("VirtualCamera")
        .Field("cameraType", &VirtualCamera::type)
        .Field("cm", &VirtualCamera::cm);
    // The key "shakes" fills shakeAssets, not the member called shakes: content lists resource
    // paths, and Awake turns them into loaded shakes. The order of "cameras" matters when two
    // share a type, because switching and lookup then choose different ones.
    registry.Register<GameCamerasController>("GameCamerasController")
        .Field("shakes", &GameCamerasController::shakeAssets)
        .Field("cameras", &GameCamerasController::cameras)
        .Field("levelCompletedFXPosition", &GameCamerasController::levelCompletedFXPosition)
        .Field("levelCompletedFX", &GameCamerasController::levelCompletedFX);
    registry.Register<CharacterCanvasController>("CharacterCanvasController")
        .Field("initOnStart", &CharacterCanvasController::initOnStart);

    // The tutorial and the game window's heads-up pieces.
    registry.Register<Tutorial>("Tutorial")
        .Field("forceForPickable", &Tutorial::forceForPickable)
        .Field("startDelay", &Tutorial::startDelay)
        .Field("praiseDelay", &Tutorial::praiseDelay);
    registry.Register<TutorialHint>("TutorialHint")
        .Field("hand", &TutorialHint::hand)
        .Field("parent", &TutorialHint::parent)
        .Field("tutorialText", &TutorialHint::tutorialText)
        .Field("praiseText", &TutorialHint::praiseText)
        .Field("initialPoint", &TutorialHint::initialPoint)
        .Field("finalPoint", &TutorialHint::finalPoint)
        .Field("duration", &TutorialHint::duration)
        .Field("idleHintSeconds", &TutorialHint::idleHintSeconds)
        .Field("ease", [](TutorialHint& hint, const nlohmann::ordered_json& value,
                          const engine::TemplateReferences&) {
            // Content gives the ease as a name, which is converted while reading, so the hint
            // holds a ready ease value and needs no lookup when it animates.
            hint.ease = engine::EaseFromName(engine::ContentValue(value, "").As<std::string>());
        });
    // LevelText may be left out: Start then falls back to a text component on the same object, and
    // does nothing if there is none either.
    registry.Register<GameLevelNumberDisplayer>("GameLevelNumberDisplayer")
        .Field("LevelText", &GameLevelNumberDisplayer::LevelText);
    registry.Register<RestartButton>("RestartButton").Field("restartButton", &RestartButton::restartButton);
    registry.Register<CheckMark>("CheckMark")
        .Field("DoneIcon", &CheckMark::DoneIcon)
        .Field("UndoneIcon", &CheckMark::UndoneIcon)
        .Field("popDuration", &CheckMark::popDuration)
        .Field("popFrom", &CheckMark::popFrom);
    registry.Register<LevelProgressBar>("LevelProgressBar")
        .Field("checkMarksParent", &LevelProgressBar::checkMarksParent)
        .Field("checkMarkPrefab", &LevelProgressBar::checkMarkPrefab)
        .Field("spacing", &LevelProgressBar::spacing);
    // Both colours go through the ordinary field reader, not HexColour, so the string form handled
    // for ItemsColorChanger is not set up by this chain.
    registry.Register<LevelResultView>("LevelResultView")
        .Field("throwsText", &LevelResultView::throwsText)
        .Field("stars", &LevelResultView::stars)
        .Field("earnedColour", &LevelResultView::earnedColour)
        .Field("missedColour", &LevelResultView::missedColour);
    registry.Register<CharacterProgressView>("CharacterProgressView")
        .Field("characterView", &CharacterProgressView::characterView)
        .Field("progressView", &CharacterProgressView::progressView)
        .Field("fillImage", &CharacterProgressView::fillImage)
        .Field("head", &CharacterProgressView::head)
        .Field("heightAboveHead", &CharacterProgressView::heightAboveHead);

    engine::di::ComponentInjectors::Register<CharacterView>();
    engine::di::ComponentInjectors::Register<CharacterFxPlayer>();
    engine::di::ComponentInjectors::Register<ThrowableInitialPoint>();
    engine::di::ComponentInjectors::Register<Throwable>();
    engine::di::ComponentInjectors::Register<ObjectThrowHandler>();
    engine::di::ComponentInjectors::Register<ThrowAimPreview>();
    engine::di::ComponentInjectors::Register<LevelResultView>();
    // Without this entry the container, resources and instantiator stay null. The controller would
    // then not bind itself, would throw in Awake if shakes are listed, and would throw on showing
    // a configured effect.
    engine::di::ComponentInjectors::Register<GameCamerasController>();
    engine::di::ComponentInjectors::Register<CharacterCanvasController>();
    engine::di::ComponentInjectors::Register<Tutorial>();
    engine::di::ComponentInjectors::Register<TutorialHint>();
    // Needed because Start throws a logic error when the level provider has not been injected.
    engine::di::ComponentInjectors::Register<GameLevelNumberDisplayer>();
    engine::di::ComponentInjectors::Register<RestartButton>();
    engine::di::ComponentInjectors::Register<LevelProgressBar>();
    // The helper's types do not overlap with those above, so each name is registered once. Keep it
    // that way when moving a component between the two functions.
    RegisterInteractables(registry);
}

}  // namespace game
