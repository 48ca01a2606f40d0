#include "game/LevelBased/Windows/ReviveWindow.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

ReviveWindow::ReviveWindow() {
    RegisterAction("Refuse", [this] { Refuse(); });
}

void ReviveWindow::Start() {
    corvela::WindowWithOptions<ReviveWindowOptions>::Start();
    // The full time is taken before the first tick, so the fill starts from the whole offer.
    startTime = time;
    StartTimer();
    if (auto button = reviveButton.lock()) clicks = button->OnClick([this] { TryRevive(); });
}

void ReviveWindow::OnDestroy() {
    *alive = false;
    clicks = {};
    corvela::WindowWithOptions<ReviveWindowOptions>::OnDestroy();
}

void ReviveWindow::StartTimer() {
    if (timerRunning || stopped) return;
    timerRunning = true;
    timer = StartRoutine(UpdateTimer());
}

void ReviveWindow::StopTimer() {
    if (!timerRunning) return;
    timerRunning = false;
    StopRoutine(timer);
}

engine::Routine ReviveWindow::UpdateTimer() {
    while (true) {
        time -= GetGameObject().GetEngine().GetTime().DeltaTime();
        UpdateView();
        if (time <= 0.0f) {
            timerRunning = false;
            Refuse();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void ReviveWindow::UpdateView() {
    if (auto label = secondsLabel.lock())
        label->SetText(fmt::format("{0}", static_cast<int>(std::ceil(time))));
    if (auto fill = fillImage.lock()) fill->SetFillAmount(startTime > 0.0f ? time / startTime : 0.0f);
}

void ReviveWindow::Refuse() {
    if (stopped) return;
    // The answer first, then the window goes: the level's fail sequence continues from here.
    if (auto options = Options(); options && options->OnReject) options->OnReject();
    Stop();
}

void ReviveWindow::Stop() {
    if (stopped) return;
    stopped = true;
    SetButtonInteractable(false);
    StopTimer();
    Close();
}

void ReviveWindow::Revive() {
    if (stopped) return;
    // The window goes first, so play resumes under no offer.
    Stop();
    if (auto options = Options(); options && options->OnSuccess) options->OnSuccess();
}

void ReviveWindow::SetButtonInteractable(bool interactable) {
    if (auto button = reviveButton.lock()) button->SetInteractable(interactable);
}

void ReviveWindow::TryRevive() {
    if (stopped) return;
    TryReviveAsync().Forget();
}

engine::Task<> ReviveWindow::TryReviveAsync() {
    // The countdown pauses while the advertisement is handled.
    SetButtonInteractable(false);
    StopTimer();
    std::weak_ptr<bool> windowAlive = alive;
    corvela::AdWatchResult result = corvela::AdWatchResult::NotAvailable;
    auto advertiser = Advertiser;
    if (advertiser && advertiser->HasRewardedVideoAndNotCapped(Placement)) {
        result = co_await advertiser->ShowRewardedAd(Placement);
        // The window may have gone while the advertisement played (the level ended under it).
        if (windowAlive.expired() || stopped) co_return;
    }
    if (result == corvela::AdWatchResult::Watched) {
        Revive();
        co_return;
    }
    StartTimer();
    SetButtonInteractable(advertiser && advertiser->HasRewardedVideoAndNotCapped(Placement));
}

}  // namespace game
