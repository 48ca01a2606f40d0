#pragma once
// The revive offer: a short countdown over the level with a button that plays a rewarded advertisement.
// Watching it to the end revives the player in the same level; refusing, or letting the time run out,
// lets the level fail. Every way out invokes exactly one of the options' two answers.
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/di/Inject.h"
#include "framework/Advertising/IAdvertiser.h"
#include "framework/Ui/IWindowOptions.h"
#include "framework/Ui/WindowWithOptions.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace game {

/// The two answers of the offer, set by whoever opens the window.
class ReviveWindowOptions : public corvela::IWindowOptions {
public:
    /// The player declined or the time ran out.
    std::function<void()> OnReject;
    /// The rewarded advertisement was watched to the end.
    std::function<void()> OnSuccess;
};

/// The revive window ("UI/ReviveWindow"). Its template's refuse control runs the action "Refuse".
class ReviveWindow : public corvela::WindowWithOptions<ReviveWindowOptions> {
public:
    static auto Inject() { return engine::di::Members(&ReviveWindow::Advertiser); }
    static constexpr const char* Placement = "Revive";

    ReviveWindow();

    /// Does nothing: the options are read when an answer is given.
    void Prepare() override {}
    /// Invokes OnReject, then stops the window.
    void Refuse();
    /// True once the remaining time is at or below zero.
    bool IsTimeUp() const { return time <= 0.0f; }
    /// Remaining seconds of the offer (scaled time).
    float RemainingTime() const { return time; }
    /// True while the countdown runs.
    bool IsCountingDown() const { return timerRunning; }

    std::shared_ptr<corvela::IAdvertiser> Advertiser;
    std::weak_ptr<engine::Text> secondsLabel;
    std::weak_ptr<engine::UiImage> fillImage;
    std::weak_ptr<engine::Button> reviveButton;
    /// Seconds the offer lasts (editor value).
    float time = 3.0f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine UpdateTimer();
    void StartTimer();
    void StopTimer();
    void UpdateView();
    void Stop();
    void Revive();
    void TryRevive();
    engine::Task<> TryReviveAsync();
    void SetButtonInteractable(bool interactable);

    float startTime = 0.0f;
    bool timerRunning = false;
    bool stopped = false;
    engine::RoutineHandle timer;
    engine::Subscription clicks;
    /// Cleared when the window goes, so a late advertisement result finds nothing to answer.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace game
