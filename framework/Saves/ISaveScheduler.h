#pragma once
// Where saving services ask for a save.
namespace corvela {

/// Requests a save; requests are coalesced so that at most one save is made per frame. Main thread.
class ISaveScheduler {
public:
    virtual ~ISaveScheduler() = default;
    /// Asks for a save at the end of this frame.
    virtual void ScheduleSave() = 0;
};

}  // namespace corvela
