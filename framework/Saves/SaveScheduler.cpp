#include "framework/Saves/detail/SaveScheduler.h"

#include <exception>
#include <string>

#include "engine/async/UnhandledErrors.h"
#include "engine/base/Log.h"

namespace corvela {

void SaveScheduler::LateTick() {
    if (!frameSaveRequested) return;
    frameSaveRequested = false;
    PerformSave();
}

void SaveScheduler::PerformSave() {
    if (saveContext->IsBlocked()) {
        std::string blockers;
        for (const auto context : saveContext->SaveBlockers()) {
            if (!blockers.empty()) blockers += ",";
            blockers += ToString(context);
        }
        engine::Log::Warning("Save was not performed - " + blockers);
        return;
    }
    // A saveable that cannot give its component fails this save only; the next request tries again.
    try {
        saveWorker->Write(saver->CreateSave());
    } catch (...) {
        engine::UnhandledErrors::Report(std::current_exception());
    }
}

}  // namespace corvela
