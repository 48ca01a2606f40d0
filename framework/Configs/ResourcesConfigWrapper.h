#pragma once
// The packaged backup configs: every text resource under "Configs/", one per key.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/resources/Resources.h"
#include "framework/Configs/IConfigServiceWrapper.h"

namespace corvela {

/// Config values from the resources folder: the resource's name (without extension) is the key, its text
/// the value. Reading happens in `FetchAsync`, on the calling thread; the reads after it may come from
/// any one thread.
class ResourcesConfigWrapper final : public IConfigServiceWrapper {
public:
    /// The resource folder the values are read from.
    static constexpr const char* Folder = "Configs";

    /// Keeps `resources` for the fetch.
    explicit ResourcesConfigWrapper(std::shared_ptr<engine::Resources> resources);

    /// Reads every text resource under "Configs/" (sorted by resource path) and returns a completed task.
    /// Throws `std::invalid_argument` when two resources have the same name.
    engine::Task<> FetchAsync() override;
    /// Nothing to activate: true.
    bool ApplyFetched() override { return true; }
    /// Every name read, in order; the namespace is ignored.
    std::vector<std::string> GetKeys(std::string_view configNamespace) override;
    /// The text of `key` with "<NEWLINE>" replaced by "\r\n"; throws `ConfigKeyNotFoundError` when absent.
    std::unique_ptr<IConfigValueWrapper> GetValue(std::string_view key,
                                                  std::string_view configNamespace) override;
    /// Logs `error` as an exception.
    void LogExceptionDetails(const std::exception_ptr& error) override;

private:
    std::shared_ptr<engine::Resources> resources;
    std::vector<std::pair<std::string, std::string>> values;
    std::unordered_map<std::string, size_t> index;
};

}  // namespace corvela
