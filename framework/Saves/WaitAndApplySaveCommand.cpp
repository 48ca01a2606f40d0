#include "framework/Saves/WaitAndApplySaveCommand.h"

#include <exception>

#include "engine/base/Log.h"

namespace corvela {

engine::Task<> WaitAndApplySaveCommand::Execute() {
    auto retrieval = saveHolder->RetreiveAsync();
    const std::shared_ptr<SaveData> save = co_await retrieval;
    try {
        saver->LoadFromSave(*save);
    } catch (...) {
        // The game goes on with whatever the services hold: the saveables after the failing one keep
        // their defaults.
        engine::Log::Error("Critical error occured during save applying");
        engine::Log::Exception(std::current_exception());
    }
}

}  // namespace corvela
