#include "game/LevelBased/ReviveCommand.h"

#include "engine/base/Log.h"
#include "game/LevelBased/Windows/ReviveWindow.h"

namespace game {

engine::Task<> ReviveCommand::Execute() {
    auto level = levelProvider->CurrentLevel();
    if (!level || level->Config().IsTutorial) co_return;
    tcs = std::make_shared<engine::TaskCompletionSource<bool>>();
    auto options = std::make_shared<ReviveWindowOptions>();
    // The window answers through these for as long as it lives; the command waits for that answer, so it
    // outlives both calls.
    options->OnReject = [this] { OnReject(); };
    options->OnSuccess = [this] { OnSuccess(); };
    // An offer that cannot be shown (no UI root, no template) must not keep the level from failing: it is
    // logged and the level fails as usual.
    std::shared_ptr<ReviveWindow> window;
    try {
        window = uiBuilder->CreateWindowWithOptions<ReviveWindow>(options, corvela::UiRootType::Local, false);
    } catch (...) {
        engine::Log::Error("The revive offer could not be shown; the level fails");
        engine::Log::Exception(std::current_exception());
    }
    if (!window) co_return;
    auto answered = tcs->GetTask();
    co_await answered;
}

void ReviveCommand::OnReject() {
    if (tcs) tcs->TrySetResult(true);
}

void ReviveCommand::OnSuccess() {
    timeCounterController->GamePlayTimeCounter().Resume();
    Cancel();
    if (tcs) tcs->TrySetResult(true);
}

}  // namespace game
