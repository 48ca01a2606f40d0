/*
 * Ends the wrapper's bus subscription, with a flag that makes repeated Dispose calls harmless.
 */
#include "framework/Commands/detail/SignalCommandWrapper.h"

namespace corvela {

void SignalCommandWrapper::Dispose() {
    if (disposed) return;
    disposed = true;
    signalBus->Unsubscribe(signalBindInfo.type, subscription);
}

}  // namespace corvela
