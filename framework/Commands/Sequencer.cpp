/*
 * Walks the command list with a single coroutine, Run, started by Execute. The current index is
 * shared state: it selects the command to create and tells GetLeftCommandNames where the remainder
 * begins.
 */
#include "framework/Commands/detail/Sequencer.h"

#include <fmt/format.h>

#include "engine/async/UnhandledErrors.h"
#include "engine/base/Log.h"

namespace corvela {

Sequencer::Sequencer(engine::di::Container& container, std::shared_ptr<const CommandList> commands,
                     std::string_view signalName, engine::di::ExtraArgs parameters)
    : container(container),
      commands(std::move(commands)),
      signalName(signalName),
      parameters(std::move(parameters)) {}

void Sequencer::Execute() {
    if (commands->empty()) return;
    // The sequencer must be owned by a shared_ptr here, otherwise shared_from_this throws.
    Run(shared_from_this()).Forget();
}

std::string Sequencer::GetLeftCommandNames() const {
    std::string names;
    // The current command is left out: with three commands and index 0, the second and third are
    // named.
    for (size_t i = currentCommandIndex + 1; i < commands->size(); ++i) {
        if (!names.empty()) names += "\n";
        names += (*commands)[i].name;
    }
    return names;
}

engine::Task<> Sequencer::Run(std::shared_ptr<Sequencer> self) {
    (void)self;
    // `self` keeps the sequencer alive for as long as its sequence runs (possibly for ever).
    while (currentCommandIndex < commands->size()) {
        const auto& type = (*commands)[currentCommandIndex];
        std::exception_ptr failure;
        // Declared outside the try block because the cancel check below still needs the command
        // after its task has ended.
        std::shared_ptr<ICommand> command;
        try {
            // Creation happens only when the command's turn comes, and a throw from it ends the
            // sequence just like a failing Execute.
            command = type.create(container, &parameters);
            co_await command->Execute();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            engine::Log::Error(fmt::format(
                "Error occurred while processing command for signal: {0}. See next log for more details",
                signalName));
            engine::Log::Exception(failure);
            // Re-raised into the main loop's reporting, never to whoever fired the signal.
            engine::UnhandledErrors::Report(failure);
            co_return;
        }
        if (command->IsCanceled()) {
            engine::Log::Warning(fmt::format("Command: {0} was canceled. Commands:\n{1}\nwere skipped",
                                             type.name, GetLeftCommandNames()));
            co_return;
        }
        // Reached only after success without cancel, so on an early end the index still points at
        // the command that stopped the sequence.
        ++currentCommandIndex;
    }
}

}  // namespace corvela
