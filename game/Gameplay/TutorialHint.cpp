/*
 * Shows a hand swiping between two points, in two forms that share the panel, its fade and the
 * hand's tween. The full demonstration is requested through StartTutorial and ends by raising
 * swipeFinished; the idle hint is a single pass started by this component's own timer after
 * LevelStarted. The demonstrating flag tells them apart and decides whether the end of a swipe is
 * reported. The first drag of a level stops either form, while the end of play cancels the idle
 * timer and fades the text.
 */
#include "game/Gameplay/detail/TutorialHint.h"

#include "engine/di/Container.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

namespace {

constexpr float FadeSeconds = 1.0f;
// Seconds between the end of the second swipe and the swipeFinished event.
constexpr float PauseAfterSwipes = 0.3f;
constexpr float PraiseScale = 1.5f;
constexpr float PraiseStepSeconds = 0.5f;

}  // namespace

void TutorialHint::Awake() {
    // Only the signal bus is required; the container and the input provider may be null.
    if (!signalBus)
        throw std::logic_error("TutorialHint was not injected: register it with the component injectors");
    if (container)
        registration = container->Bind<TutorialHint>().FromInstance(engine::SharedFrom(*this)).Handle();
    levelStarted =
        signalBus->SubscribeScoped<LevelStarted>([this](const LevelStarted&) { OnLevelStarted(); });
    levelEnding = signalBus->SubscribeScoped<LevelEnding>([this](const LevelEnding&) { EndOfPlay(); });
    // An instruction to throw has no place over the confetti of a won level.
    levelCompleting =
        signalBus->SubscribeScoped<LevelCompleting>([this](const LevelCompleting&) { EndOfPlay(); });
}

void TutorialHint::OnDestroy() {
    levelStarted.Reset();
    levelEnding.Reset();
    levelCompleting.Reset();
    dragStart.Reset();
    registration.Withdraw();
}

void TutorialHint::OnLevelStarted() {
    if (!inputProvider) return;
    // OnDragStart drops this subscription after the first drag, so each level start subscribes
    // anew.
    dragStart = inputProvider->OnDragStart([this](const orvane::DragInfo&) { OnDragStart(); });
    demonstratedThisLevel = false;
    draggedThisLevel = false;
    // A timer left from an earlier start would otherwise show the hint too soon in this level.
    StopRoutine(idleHint);
    // Zero or a negative number of seconds turns the idle hint off.
    if (idleHintSeconds > 0.0f && IsActiveAndEnabled()) idleHint = StartRoutine(IdleHint());
}

void TutorialHint::OnDragStart() {
    draggedThisLevel = true;
    StopTutorial();
    dragStart.Reset();
}

// Can run twice for one level, once per signal; the second pass merely restarts the text's fade
// from its current alpha.
void TutorialHint::EndOfPlay() {
    StopRoutine(idleHint);
    idleHint = {};
    HideText();
}

engine::Routine TutorialHint::IdleHint() {
    co_await engine::WaitForSeconds{idleHintSeconds};
    // A player who has not touched the pickable yet may not know what to do; one who saw the
    // demonstration (or is watching it) does.
    if (draggedThisLevel || demonstratedThisLevel || demonstrating) co_return;
    // Input that is off at this moment cancels the hint for this level; the timer is not started
    // again.
    if (inputProvider && !inputProvider->IsEnabled()) co_return;
    ShowHandOnce();
}

// Leaves the demonstrating flag alone, so this pass raises no swipeFinished and a later
// StartTutorial can take over the hand.
void TutorialHint::ShowHandOnce() {
    if (!parent || !hand || !initialPoint || !finalPoint) return;
    // A fade-out still running would pull the alpha down against the new fade and deactivate the
    // panel on completion.
    panelFade.Kill();
    parent->GetGameObject().SetActive(true);
    parent->SetAlpha(0.0f);
    panelFade = engine::DOFade(*parent, 1.0f, FadeSeconds * 0.5f);
    auto& handTransform = hand->GetTransform();
    engine::DOKill(hand->GetGameObject());
    handTransform.SetWorldPosition(initialPoint->WorldPosition());
    // Tagging the sequence with the hand's object lets DOKill on that object stop the swipe
    // together with its callback.
    engine::TweenService::Require(GetGameObject().GetEngine(), "TutorialHint")
        .Manager()
        .CreateSequence()
        .Append(engine::DOMove(handTransform, finalPoint->WorldPosition(), duration).SetEase(ease))
        .AppendCallback([self = engine::WeakFrom(*this)] {
            if (auto hint = self.lock(); hint && !hint->IsDestroyRequested() && !hint->demonstrating)
                hint->StopTutorial();
        })
        .SetTarget(engine::TweenKey(hand->GetGameObject()));
}

void TutorialHint::StartTutorial() {
    // Set before anything else, because FinishDemonstration does nothing while this is false and
    // may be called further down in this method.
    demonstrating = true;
    demonstratedThisLevel = true;
    if (parent) {
        panelFade.Kill();
        parent->GetGameObject().SetActive(true);
        parent->SetAlpha(0.0f);
        panelFade = engine::DOFade(*parent, 1.0f, FadeSeconds);
    }
    if (tutorialText) {
        textFade.Kill();
        tutorialText->GetGameObject().SetActive(true);
        tutorialText->SetAlpha(0.0f);
        textFade = engine::DOFade(*tutorialText, 1.0f, FadeSeconds);
    }
    // Zero scale hides praise left over from before while its object stays active.
    if (praiseText) praiseText->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // The event is raised inside this call, so its handlers run before StartTutorial returns.
    if (!hand || !initialPoint || !finalPoint) {
        // Nothing to swipe with: the demonstration is over at once.
        FinishDemonstration();
        return;
    }
    auto& handTransform = hand->GetTransform();
    engine::DOKill(hand->GetGameObject());
    handTransform.SetWorldPosition(initialPoint->WorldPosition());
    // Restart sends the hand back to the initial point for the second pass, so both swipes run the
    // same way.
    auto swipe = engine::DOMove(handTransform, finalPoint->WorldPosition(), duration)
                     .SetEase(ease)
                     .SetLoops(2, engine::LoopType::Restart);
    // With a duration of 1 the event comes after 1 + 1 + 0.3 = 2.3 seconds.
    engine::TweenService::Require(GetGameObject().GetEngine(), "TutorialHint")
        .Manager()
        .CreateSequence()
        .Append(swipe)
        .AppendInterval(PauseAfterSwipes)
        .AppendCallback([self = engine::WeakFrom(*this)] {
            if (auto hint = self.lock(); hint && !hint->IsDestroyRequested()) hint->FinishDemonstration();
        })
        .SetTarget(engine::TweenKey(hand->GetGameObject()));
}

void TutorialHint::FinishDemonstration() {
    // A demonstration stopped on the way (the player's drag) ends without raising anything.
    if (!demonstrating) return;
    // Cleared before raising, so a handler that calls StopTutorial or StartTutorial meets a
    // demonstration that is already over.
    demonstrating = false;
    swipeFinished.Raise();
}

void TutorialHint::StopTutorial() {
    // Cleared even without a panel, so a swipe still under way ends silently.
    demonstrating = false;
    if (!parent) return;
    panelFade.Kill();
    std::weak_ptr<TutorialHint> self = engine::WeakFrom(*this);
    // The hand keeps moving while the panel fades; its tween is killed and the panel deactivated
    // only when the fade completes.
    panelFade = engine::DOFade(*parent, 0.0f, FadeSeconds).OnComplete([self] {
        auto hint = self.lock();
        if (!hint || hint->IsDestroyRequested()) return;
        if (hint->hand) engine::DOKill(hint->hand->GetGameObject());
        if (hint->parent) hint->parent->GetGameObject().SetActive(false);
    });
}

void TutorialHint::ShowPraiseText() {
    if (!praiseText) return;
    auto& praise = praiseText->GetTransform();
    engine::DOKill(praiseText->GetGameObject());
    praiseText->GetGameObject().SetActive(true);
    praise.SetLocalScale(glm::vec3(0.0f));
    // The label grows from 0 to 1.5 in half a second and shrinks back in another half, ending
    // invisible but still active.
    engine::TweenService::Require(GetGameObject().GetEngine(), "TutorialHint")
        .Manager()
        .CreateSequence()
        .Append(engine::DOScale(praise, PraiseScale, PraiseStepSeconds))
        .Append(engine::DOScale(praise, 0.0f, PraiseStepSeconds))
        .SetTarget(engine::TweenKey(praiseText->GetGameObject()));
}

void TutorialHint::HideText() {
    if (!tutorialText) return;
    textFade.Kill();
    // The callback holds the label rather than this component, so it depends only on the label
    // still existing.
    std::weak_ptr<engine::Text> text = engine::WeakFrom(*tutorialText);
    textFade = engine::DOFade(*tutorialText, 0.0f, FadeSeconds).OnComplete([text] {
        if (auto label = text.lock(); label && !label->IsDestroyRequested())
            label->GetGameObject().SetActive(false);
    });
}

}  // namespace game
