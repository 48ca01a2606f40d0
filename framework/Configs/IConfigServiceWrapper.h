#pragma once
// The adapter of one config source (the remote service, the packaged backups) that a fetcher drives.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "framework/Configs/IConfigValueWrapper.h"

namespace corvela {

/// One config source. `FetchAsync` is called on the main thread; the other calls may come from worker
/// threads (one at a time) once the fetch task has ended.
class IConfigServiceWrapper {
public:
    virtual ~IConfigServiceWrapper() = default;
    /// A task that completes when the source has its values, or fails; may also throw at once.
    virtual engine::Task<> FetchAsync() = 0;
    /// Makes the fetched values current; the source's own answer whether anything changed.
    virtual bool ApplyFetched() = 0;
    /// The keys the source holds that begin with `configNamespace`, in the source's order.
    virtual std::vector<std::string> GetKeys(std::string_view configNamespace) = 0;
    /// The value of `key`; throws `ConfigKeyNotFoundError` or the source's error when it has none.
    virtual std::unique_ptr<IConfigValueWrapper> GetValue(std::string_view key,
                                                          std::string_view configNamespace) = 0;
    /// Writes the failure of a fetch task to the log in the source's own way.
    virtual void LogExceptionDetails(const std::exception_ptr& error) = 0;
    /// True when `error` only says that the source is not set up to fetch (no endpoint configured): the
    /// fetch then keeps the defaults as planned, and the source's `UnconfiguredMessage()` is logged once as
    /// information instead of a failure.
    virtual bool IsUnconfigured(const std::exception_ptr& error) const {
        (void)error;
        return false;
    }
    virtual std::string UnconfiguredMessage() const { return {}; }
};

/// The marker that config authors write where a value text needs a line break.
inline constexpr std::string_view ConfigNewlineMarker = "<NEWLINE>";

/// `text` with every "<NEWLINE>" replaced by a carriage return and a line feed.
std::string ReplaceConfigNewlines(const std::string& text);

}  // namespace corvela
