/*
 * An Unlock() made inside the body already satisfies the wait below.
 */
#include "framework/Commands/Command.h"

namespace corvela {

engine::Task<> LockableCommand::Execute() {
    ExecuteBody();
    if (isExecutionLocked) co_await tcs.GetTask();
}

}  // namespace corvela
