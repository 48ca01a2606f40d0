#pragma once
// The command that fires another signal and completes without waiting for that signal's sequence.
#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Commands/Command.h"

namespace corvela {

template <class T>
class SignalWrapper : public Command {
public:
    static auto Inject() { return engine::di::Members(&SignalWrapper::signalBus); }

    engine::Task<> Execute() override {
        // T's sequence runs up to its first real wait inside this call; the two then go on independently.
        signalBus->Fire(T{});
        co_return;
    }

private:
    std::shared_ptr<engine::SignalBus> signalBus;
};

}  // namespace corvela
