#pragma once
// One config source the configs module can choose as its main or backup provider.
#include <memory>
#include <string>

#include "framework/Configs/IConfigServiceWrapper.h"

namespace corvela {

/// A config source; the highest `Priority` is the main provider, the lowest the backup.
class IConfigServiceProvider {
public:
    virtual ~IConfigServiceProvider() = default;
    /// Display name, used in the log line that reports the choice.
    virtual std::string Name() const = 0;
    /// Higher means "main", lower means "backup".
    virtual int Priority() const = 0;
    /// A new wrapper of this source; owned by the caller.
    virtual std::shared_ptr<IConfigServiceWrapper> CreateWrapper() = 0;
};

}  // namespace corvela
