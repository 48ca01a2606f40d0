/*
 * Injects and prepares one initializer before touching the next, so later ones can build on
 * earlier ones; the first exception is logged and rethrown, skipping the rest.
 */
#include "framework/Core/StartModulesCommand.h"

#include "engine/base/Log.h"

namespace corvela {

engine::Task<> StartModulesCommand::Execute() {
    try {
        for (auto& initializer : holder->ModuleInitializers()) {
            initializer->InjectMembers(*container);
            initializer->Prepare();
        }
    } catch (...) {
        engine::Log::Error(
            "<color=red>Error occured while starting game modules :( See the next error log for "
            "details</color>");
        throw;
    }
    co_return;
}

}  // namespace corvela
