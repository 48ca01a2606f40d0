#pragma once
// Runs one firing of a bound signal: creates each command of the list through the container, waits for
// it, and goes on with the next, until the list ends, a command cancels itself or a step fails.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ICommand.h"
#include "engine/async/Task.h"
#include "engine/di/Container.h"

namespace corvela {

/// One entry of a command list: the command's full type name and how to create it.
struct CommandType {
    std::string_view name;
    const engine::di::TypeInfo* info;
    std::shared_ptr<ICommand> (*create)(engine::di::Container&, const engine::di::ExtraArgs*);

    template <class TCommand>
    static CommandType Of() {
        static_assert(std::is_base_of_v<ICommand, TCommand>, "a sequence holds commands only");
        return {engine::TypeName<TCommand>(), &engine::di::TypeInfo::Of<TCommand>(),
                [](engine::di::Container& c, const engine::di::ExtraArgs* args) -> std::shared_ptr<ICommand> {
                    return c.Instantiate<TCommand>(args);
                }};
    }
};

using CommandList = std::vector<CommandType>;

class Sequencer : public std::enable_shared_from_this<Sequencer> {
public:
    /// `parameters` are the signal's values, read at firing; `signalName` is its full type name.
    Sequencer(engine::di::Container& container, std::shared_ptr<const CommandList> commands,
              std::string_view signalName, engine::di::ExtraArgs parameters);

    /// Starts the first command; returns when it reaches its first real wait. Nobody awaits the sequence.
    void Execute();
    /// Full type names of the commands after the current one, one per line.
    std::string GetLeftCommandNames() const;
    size_t CurrentCommandIndex() const { return currentCommandIndex; }

private:
    engine::Task<> Run(std::shared_ptr<Sequencer> self);

    engine::di::Container& container;
    std::shared_ptr<const CommandList> commands;
    std::string_view signalName;
    engine::di::ExtraArgs parameters;
    size_t currentCommandIndex = 0;
};

}  // namespace corvela
