#pragma once
// Start-up: reads both save slots, lets the conflict solver choose and parks the choice in the save holder.
#include <memory>

#include "detail/IAutoConflictSolver.h"
#include "detail/ISaveIoWorker.h"
#include "detail/SaveHolder.h"
#include "detail/SavePipeline.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"

namespace corvela {

/// Parks the solver's choice, or a fresh start when both slots are corrupted, both are empty or a forced
/// choice is empty. Main thread.
class StartProcessingSavesCommand final : public Command {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Id(&StartProcessingSavesCommand::remoteWorker, "Remote"),
                                   engine::di::Id(&StartProcessingSavesCommand::localWorker, "Local"),
                                   &StartProcessingSavesCommand::autoConflictSolver,
                                   &StartProcessingSavesCommand::savePipeline,
                                   &StartProcessingSavesCommand::saveHolder);
    }

    engine::Task<> Execute() override;

private:
    std::shared_ptr<ISaveIoWorker> remoteWorker;
    std::shared_ptr<ISaveIoWorker> localWorker;
    std::shared_ptr<IAutoConflictSolver> autoConflictSolver;
    std::shared_ptr<SavePipeline> savePipeline;
    std::shared_ptr<SaveHolder> saveHolder;
};

}  // namespace corvela
