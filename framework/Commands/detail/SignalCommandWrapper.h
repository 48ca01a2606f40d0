#pragma once
// Connects one signal binding to the signal bus: every firing starts a new, independent sequence of the
// binding's commands. One wrapper per binder; created when the container completes, removed at teardown.
#include <memory>
#include <string_view>

#include "Sequencer.h"
#include "SignalParameters.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"

namespace corvela {

/// The identity of a bound signal: its type (signal identifiers are not used by this system).
struct SignalBindInfo {
    std::type_index type;
    std::string_view name;
};

class SignalCommandWrapper : public engine::di::IDisposable {
public:
    /// Subscribes at once. `commands` is the binder's list (shared, read-only here).
    template <class TSignal>
    static std::shared_ptr<SignalCommandWrapper> Create(engine::di::Container& container,
                                                        std::shared_ptr<engine::SignalBus> bus,
                                                        std::shared_ptr<const CommandList> commands) {
        auto wrapper = std::shared_ptr<SignalCommandWrapper>(new SignalCommandWrapper(
            container, bus, {typeid(TSignal), engine::TypeName<TSignal>()}, commands));
        SignalCommandWrapper* raw = wrapper.get();
        wrapper->subscription =
            bus->Subscribe<TSignal>([raw](const TSignal& signal) { raw->OnSignalFired(signal); });
        return wrapper;
    }

    /// Removes the subscription; the bus reports an error if it is already gone.
    void Dispose() override;

    template <class TSignal>
    void OnSignalFired(const TSignal& signal) {
        auto sequencer =
            std::make_shared<Sequencer>(container, commands, signalBindInfo.name, SignalParameters(signal));
        sequencer->Execute();
    }

private:
    SignalCommandWrapper(engine::di::Container& container, std::shared_ptr<engine::SignalBus> bus,
                         SignalBindInfo info, std::shared_ptr<const CommandList> commands)
        : container(container),
          signalBus(std::move(bus)),
          signalBindInfo(info),
          commands(std::move(commands)) {}

    engine::di::Container& container;
    std::shared_ptr<engine::SignalBus> signalBus;
    SignalBindInfo signalBindInfo;
    std::shared_ptr<const CommandList> commands;
    engine::Connection subscription;
    bool disposed = false;
};

}  // namespace corvela
