#pragma once
// The installer-side chain that binds a signal to an ordered list of commands:
//   corvela::BindSignalToCommand<LevelStarted>(container).To<OpenGameWindowCommand>().To<EnableInputCommand>();
#include <memory>
#include <optional>
#include <string>

#include "detail/SignalCommandWrapper.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"

namespace corvela {

template <class TSignal>
class BindSignalCommandToBinder {
public:
    explicit BindSignalCommandToBinder(engine::di::Container& container)
        : container(&container), commands(std::make_shared<CommandList>()) {}

    /// Appends TCommand to this binding's sequence; returns the same binder.
    template <class TCommand>
    BindSignalCommandToBinder& To() {
        commands->push_back(CommandType::Of<TCommand>());
        // One wrapper per binder, holding the complete list: withdraw the one the previous To declared.
        if (bind) bind->Withdraw();
        auto list = std::shared_ptr<const CommandList>(commands);
        bind.emplace(container->Bind<engine::di::IDisposable>().FromMethod<SignalCommandWrapper>(
            [list](engine::di::Container& c) {
                return SignalCommandWrapper::Create<TSignal>(c, c.Resolve<engine::SignalBus>(), list);
            }));
        bind->AsSingle().NonLazy();
        if (!validatorAdded) {
            validatorAdded = true;
            container->AddValidator([list](engine::di::Container& c, engine::di::ValidationReport& report) {
                ValidateSequence(c, *list, report);
            });
        }
        return *this;
    }

    const CommandList& Commands() const { return *commands; }

private:
    static void ValidateSequence(engine::di::Container& c, const CommandList& list,
                                 engine::di::ValidationReport& report) {
        if (!c.HasBinding<engine::SignalBus>())
            report.errors.push_back("Signal '" + std::string(engine::TypeName<TSignal>()) +
                                    "' is bound to commands but no signal bus is installed");
        // The signal's declared values stand in for what a firing offers; their types are what matters.
        auto sample = SignalParameters(TSignal{});
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = "command " + std::to_string(i + 1) + " (" + std::string(list[i].name) +
                                ") of signal " + std::string(engine::TypeName<TSignal>());
            size_t before = report.errors.size();
            c.ValidateType(*list[i].info, &sample, "", report);
            for (size_t e = before; e < report.errors.size(); ++e) report.errors[e] += ", in " + where;
        }
    }

    engine::di::Container* container;
    std::shared_ptr<CommandList> commands;
    std::optional<engine::di::Binder<engine::di::IDisposable>> bind;
    bool validatorAdded = false;
};

/// Starts binding TSignal to a sequence of commands.
template <class TSignal>
BindSignalCommandToBinder<TSignal> BindSignalToCommand(engine::di::Container& container) {
    return BindSignalCommandToBinder<TSignal>(container);
}

}  // namespace corvela
