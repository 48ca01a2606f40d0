#pragma once
// Start-up: loads the parked save into every saving service.
#include <memory>

#include "detail/SaveHolder.h"
#include "engine/di/Inject.h"
#include "framework/Commands/Command.h"
#include "framework/Saves/ISaver.h"

namespace corvela {

/// Waits for the parked save and applies it through the saver. A failure is logged as "Critical error
/// occured during save applying" followed by the error, and the command still succeeds. Main thread.
class WaitAndApplySaveCommand final : public Command {
public:
    static auto Inject() {
        return engine::di::Members(&WaitAndApplySaveCommand::saver, &WaitAndApplySaveCommand::saveHolder);
    }

    engine::Task<> Execute() override;

private:
    std::shared_ptr<ISaver> saver;
    std::shared_ptr<SaveHolder> saveHolder;
};

}  // namespace corvela
