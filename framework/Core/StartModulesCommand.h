#pragma once
// Runs every module's start-up step, in module order; a failure stops it and the start-up sequence.
#include "detail/ContextInstallersHolder.h"
#include "engine/di/Fwd.h"
#include "framework/Commands/Command.h"

namespace corvela {

class StartModulesCommand : public Command {
public:
    static auto Inject() {
        return engine::di::Members(&StartModulesCommand::holder, &StartModulesCommand::container);
    }
    engine::Task<> Execute() override;

private:
    std::shared_ptr<ContextInstallersHolder> holder;
    std::shared_ptr<engine::di::Container> container;
};

}  // namespace corvela
