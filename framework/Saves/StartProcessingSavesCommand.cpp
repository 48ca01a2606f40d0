/*
 * Reads the remote slot, then the local one, has the solver compare them and parks one save for
 * the rest of start-up. An exception from a read or the solver ends the command with nothing
 * parked.
 */
#include "framework/Saves/StartProcessingSavesCommand.h"

#include "framework/Saves/detail/InitialSaveData.h"
#include "framework/Saves/detail/LocalSaveData.h"
#include "framework/Saves/detail/RemoteSaveData.h"

namespace corvela {

engine::Task<> StartProcessingSavesCommand::Execute() {
    auto remoteRead = savePipeline->GetSaveModelAsync(*remoteWorker, std::nullopt);
    const SaveParsingResult remoteResult = co_await remoteRead;
    auto remote = std::make_shared<RemoteSaveData>(remoteResult);

    auto localRead = savePipeline->GetSaveModelAsync(*localWorker, std::nullopt);
    const SaveParsingResult localResult = co_await localRead;
    auto local = std::make_shared<LocalSaveData>(localResult);

    const ConflictSolveResult outcome = autoConflictSolver->Solve(local, remote);
    // An empty save means a fresh start only when the choice was forced; under other statuses a
    // non-null result is parked as it is, even if empty.
    const bool startFresh =
        outcome.Status == ConflictSolveStatus::BothCorrupted ||
        outcome.Status == ConflictSolveStatus::BothEmpty ||
        (outcome.Status == ConflictSolveStatus::Forced && (!outcome.Result || outcome.Result->IsEmpty())) ||
        !outcome.Result;
    if (startFresh) {
        saveHolder->SetSave(std::make_shared<InitialSaveData>());
    } else {
        saveHolder->SetSave(outcome.Result);
    }
}

}  // namespace corvela
