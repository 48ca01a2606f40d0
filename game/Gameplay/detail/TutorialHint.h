#pragma once
// The tutorial's on-screen hint: a hand that shows the swipe, the instruction and the praise after it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Registration.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "framework/Input/IInputProvider.h"

namespace game {

/// Lives in the game scene's interface, not in a level window, so that it hears every LevelStarted from
/// the first one. An injectable view: once injected and awake it binds itself in its container (withdrawn
/// when destroyed). At every LevelStarted it hides the panel at the player's next drag; at every
/// LevelEnding it fades the instruction out. Tweens run on scaled time. Main thread only.
class TutorialHint final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&TutorialHint::inputProvider),
                                   &TutorialHint::signalBus, engine::di::Optional(&TutorialHint::container));
    }

    /// Set in content: the swiping hand (moved by its Transform).
    engine::UiImage* hand = nullptr;
    /// Set in content: the panel holding the hand, faded as a whole.
    engine::CanvasGroup* parent = nullptr;
    /// Set in content: the instruction ("Swipe to throw!").
    engine::Text* tutorialText = nullptr;
    /// Set in content: the praise shown after the demonstration ("Great!").
    engine::Text* praiseText = nullptr;
    /// Set in content: where each swipe of the hand starts.
    engine::Transform* initialPoint = nullptr;
    /// Set in content: where each swipe of the hand ends.
    engine::Transform* finalPoint = nullptr;
    /// Set in content: seconds of one swipe.
    float duration = 1.0f;
    /// Set in content: easing of one swipe.
    engine::Ease ease = engine::Ease::InOutSine;
    /// Set in content: scaled seconds without a drag after a level start (and no demonstration in it)
    /// after which the hand shows the swipe once more; 0 never.
    float idleHintSeconds = 4.0f;

    /// Shows the panel and the instruction and swipes the hand twice; SwipeFinished follows 0.3 s after.
    void StartTutorial();
    /// Fades the panel out, then stops the hand and deactivates the panel.
    void StopTutorial();
    /// Pops the praise up to 1.5× and back to nothing (0.5 s each way).
    void ShowPraiseText();
    /// Fades the instruction out, then deactivates it.
    void HideText();
    /// Fades the panel in, swipes the hand once and fades it out again; raises nothing.
    void ShowHandOnce();

    /// `handler()` once the demonstration is over, until the subscription goes away.
    engine::Subscription SwipeFinished(std::function<void()> handler) {
        return swipeFinished.Subscribe(std::move(handler));
    }
    /// True from StartTutorial() until the demonstration ended or was stopped.
    bool IsDemonstrating() const { return demonstrating; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelStarted();
    void OnDragStart();
    void FinishDemonstration();
    engine::Routine IdleHint();
    void EndOfPlay();

    std::shared_ptr<orvane::IInputProvider> inputProvider;
    std::shared_ptr<engine::SignalBus> signalBus;
    std::shared_ptr<engine::di::Container> container;
    engine::di::Registration registration;

    engine::Event<> swipeFinished;
    bool demonstrating = false;
    // What the current level has seen, for the idle hint.
    bool demonstratedThisLevel = false;
    bool draggedThisLevel = false;
    engine::RoutineHandle idleHint;
    engine::Tween panelFade;
    engine::Tween textFade;
    engine::Subscription dragStart;
    engine::Subscription levelStarted;
    engine::Subscription levelEnding;
    engine::Subscription levelCompleting;
};

}  // namespace game
