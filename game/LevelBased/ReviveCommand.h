#pragma once
// The first command of the fail sequence: offers a revive before the level fails.
#include <memory>

#include "engine/async/TaskCompletionSource.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "framework/Ui/UiBuilder.h"
#include "game/LevelBased/ILevelProvider.h"
#include "game/LevelBased/ITimeCounterController.h"

namespace game {

/// Opens the revive window and waits for the player's answer. A refusal (or the offer's time running out)
/// completes the command, so the level fails as usual; a watched advertisement resumes the gameplay time
/// and cancels the rest of the sequence, so play continues. A tutorial level is never offered a revive.
class ReviveCommand final : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(&ReviveCommand::levelProvider, &ReviveCommand::uiBuilder,
                                   &ReviveCommand::timeCounterController);
    }
    engine::Task<> Execute() override;

    /// The player declined, or the time ran out.
    void OnReject();
    /// The rewarded advertisement was watched.
    void OnSuccess();

private:
    std::shared_ptr<ILevelProvider> levelProvider;
    std::shared_ptr<corvela::UiBuilder> uiBuilder;
    std::shared_ptr<ITimeCounterController> timeCounterController;
    std::shared_ptr<engine::TaskCompletionSource<bool>> tcs;
};

}  // namespace game
