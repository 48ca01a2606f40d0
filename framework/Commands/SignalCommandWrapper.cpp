#include "framework/Commands/SignalCommandWrapper.h"

namespace corvela {

void SignalCommandWrapper::Dispose() {
    if (disposed) return;
    disposed = true;
    signalBus->Unsubscribe(signalBindInfo.type, subscription);
}

}  // namespace corvela
