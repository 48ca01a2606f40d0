#pragma once
// Base classes of the commands: an ordinary asynchronous command, and one whose body is synchronous and
// whose end is signalled later by Unlock().
#include "detail/ICommand.h"
#include "engine/async/TaskCompletionSource.h"

namespace corvela {

/// An ordinary command: implement Execute() as a coroutine returning engine::Task<>.
class Command : public ICommand {
public:
    bool IsCanceled() const override { return canceled; }

protected:
    /// Tells the sequence to run nothing after this command once Execute() has completed; does not stop it.
    void Cancel() { canceled = true; }

private:
    bool canceled = false;
};

/// A command with a synchronous body that may hold its sequence until an event calls Unlock().
/// The body is ExecuteBody() (C++ cannot give it the same name as the sequence-facing Execute()).
class LockableCommand : public ICommand {
public:
    bool IsCanceled() const override { return canceled; }
    /// Runs the body; if it (or anything before this check) called Lock(), waits for Unlock().
    engine::Task<> Execute() final;

protected:
    /// The command's synchronous body.
    virtual void ExecuteBody() = 0;
    /// Makes Execute() wait for Unlock() after the body; never reset.
    void Lock() { isExecutionLocked = true; }
    /// Lets a locked command complete; does nothing the second time.
    void Unlock() { tcs.TrySetResult(true); }
    void Cancel() { canceled = true; }

private:
    engine::TaskCompletionSource<bool> tcs;
    bool isExecutionLocked = false;
    bool canceled = false;
};

}  // namespace corvela
