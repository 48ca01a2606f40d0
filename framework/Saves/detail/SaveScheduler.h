#pragma once
// Coalesces save requests: any number of requests in a frame make one save, at the end of that frame.
#include <memory>

#include "ISaveContext.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "framework/Saves/ISaveScheduler.h"
#include "framework/Saves/ISaveWorker.h"
#include "framework/Saves/ISaver.h"

namespace corvela {

/// ISaveScheduler, late-ticked once per frame. A request made while saving is blocked is dropped with the
/// warning "Save was not performed - {blockers joined with ','}". Main thread.
class SaveScheduler final : public ISaveScheduler, public engine::di::ILateTickable {
public:
    using Interfaces = engine::di::TypeList<ISaveScheduler, engine::di::ILateTickable>;
    static auto Inject() {
        return engine::di::Members(&SaveScheduler::saveContext, &SaveScheduler::saveWorker,
                                   &SaveScheduler::saver);
    }

    /// Only marks this frame as wanting a save.
    void ScheduleSave() override { frameSaveRequested = true; }
    /// Performs the frame's save, if one was requested.
    void LateTick() override;

private:
    void PerformSave();

    std::shared_ptr<ISaveContext> saveContext;
    std::shared_ptr<ISaveWorker> saveWorker;
    std::shared_ptr<ISaver> saver;
    bool frameSaveRequested = false;
};

}  // namespace corvela
