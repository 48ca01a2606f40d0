#pragma once
// Config values by lower-cased key in first-insertion order, with the fetchers' lookup rules. Serves as
// the in-memory source of backup values until the fetchers own that job, and in tests and benchmarks.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Configs/IConfigProvider.h"

namespace corvela::detail {

/// Key/value texts; keys ignore case. Not thread-safe.
class ConfigValueTable final : public IConfigProvider {
public:
    ConfigValueTable() = default;
    explicit ConfigValueTable(const std::vector<std::pair<std::string, std::string>>& pairs);

    /// Stores `value` under the lower-cased `key`; an existing key keeps its place.
    void Set(std::string_view key, std::string value);
    /// All pairs in map order, keys lower-cased.
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs; }

    /// Throws `ConfigKeyNotFoundError` ("Config of KEY wasn't found. Available configs are: ...").
    std::string GetConfigOf(std::string_view key) override;
    /// Every non-blank value under the prefix, trimmed and stripped of its first and last character, joined
    /// into "[...]"; "[]" when none.
    std::string GetMultiConfigOf(std::string_view key) override;

private:
    std::vector<std::pair<std::string, std::string>> pairs;
    std::unordered_map<std::string, size_t> index;
};

/// Lower-cases ASCII letters.
std::string ToLowerAscii(std::string_view text);

/// Every regular file of `folder` as (file name without extension, content), sorted by file name;
/// files whose names start with "." are skipped. Throws `std::runtime_error` on a duplicate name or a
/// read error.
std::vector<std::pair<std::string, std::string>> ReadConfigFolder(const std::string& folder);

}  // namespace corvela::detail
