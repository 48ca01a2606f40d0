#pragma once
// Start-up: lifts the block that keeps saves from being written before the save was applied.
#include <memory>

#include "detail/ISaveContext.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"

namespace corvela {

/// Removes the Initial blocker. Main thread.
class TryUnblockSavesCommand final : public Command {
public:
    static auto Inject() { return engine::di::Members(&TryUnblockSavesCommand::saveContext); }

    engine::Task<> Execute() override;

private:
    std::shared_ptr<ISaveContext> saveContext;
};

}  // namespace corvela
