/*
 * Lifts just the Initial blocker; other blockers can still hold saves back.
 */
#include "framework/Saves/TryUnblockSavesCommand.h"

namespace corvela {

engine::Task<> TryUnblockSavesCommand::Execute() {
    saveContext->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
    co_return;
}

}  // namespace corvela
