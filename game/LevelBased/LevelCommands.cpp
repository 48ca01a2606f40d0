/*
 * Runs the asynchronous steps of the level flow as commands. Preparation is a handshake over the
 * signal bus: one command fires PrepareLevel and holds its sequence, another puts the level into
 * the scene and answers with LevelReadyToStart, which releases the first. The remaining commands
 * advance the saved progress or hold a sequence for a configured delay.
 */
#include "game/LevelBased/LevelCommands.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/async/SynchronizationContext.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Timers.h"
#include "engine/base/Log.h"
#include "engine/di/Container.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

engine::Task<> LoadLevelCommand::Execute() {
    if (!level) throw std::logic_error("LoadLevelCommand: the signal carried no level");
    engine::Log::Info(fmt::format("<color=green>Loading level {0} with id: {1}, area: {2} </color>",
                                  level->LevelNumber(), level->Config().LevelId, level->Config().AreaId));
    std::shared_ptr<PrefabLevelParent> parent;
    // The parent is resolved at run time, so a failed lookup surfaces here and is turned into a
    // flow error with a likelier cause.
    try {
        parent = levelParent.Get();
    } catch (const engine::di::ResolutionException&) {
        throw std::logic_error("LoadLevelCommand: no PrefabLevelParent is bound (is the game scene loaded?)");
    }
    parent->SetLevel(*level);
    auto ready = level;
    // Fired only after SetLevel has returned, because listeners take this signal to mean the area
    // is in place.
    signalBus->Fire(LevelReadyToStart{ready});
    co_return;
}

void PrepareCurrentLevelCommand::ExecuteBody() {
    auto level = levelProvider->CurrentLevel();
    // Start-up applies the saved progress before the game scene; preparing earlier is a flow error.
    if (!level) throw std::logic_error("PrepareCurrentLevelCommand: no level progress has been applied yet");
    Lock();
    // Subscribed before PrepareLevel is fired, since the answer may arrive while that Fire is
    // still running and would otherwise be missed, leaving the sequence locked.
    readySubscription = signalBus->Subscribe<LevelReadyToStart>([this](const LevelReadyToStart&) {
        // Unlock() runs this command's sequence on, which ends this command: touch nothing after it.
        auto* self = this;
        self->signalBus->Unsubscribe<LevelReadyToStart>(self->readySubscription);
        self->readySubscription = {};
        self->Unlock();
    });
    signalBus->Fire(PrepareLevel{level});
}

engine::Task<> MoveToNextLevelCommand::Execute() {
    levelProvider->MoveToNext();
    co_return;
}

engine::Task<> WaitAfterLevelEndingCommand::Execute() {
    // The cast drops the fraction: 0.0129 s waits 12 ms.
    const int milliseconds = static_cast<int>(Seconds() * 1000.0f);
    engine::TaskCompletionSource<> elapsed;
    engine::SynchronizationContext* context = engine::SynchronizationContext::Current();
    engine::TimerHandle timer = engine::Timers::Shared().Start(milliseconds, [elapsed, context]() mutable {
        // Completion is posted to the context captured at the start, so the command resumes there
        // rather than inside the timer's callback.
        if (context) {
            context->Post([elapsed]() mutable { elapsed.TrySetResult(); });
        } else {
            elapsed.TrySetResult();
        }
    });
    // Timer and quit both use the Try forms, so whichever comes second has no effect. The
    // subscription is a local of the coroutine and lasts until the wait ends.
    engine::Subscription quitting = pauseTracker->OnApplicationQuitting([elapsed, timer]() mutable {
        timer.Cancel();
        elapsed.TrySetCanceled();
    });
    auto wait = elapsed.GetTask();
    co_await wait;
}

}  // namespace game
