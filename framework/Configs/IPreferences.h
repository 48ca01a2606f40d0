#pragma once
// The slice of the engine's key-value preferences store that the configs module needs.
#include <optional>
#include <string>
#include <string_view>

namespace corvela {

/// A persistent text store by key (the engine's preferences store implements it).
class IPreferences {
public:
    virtual ~IPreferences() = default;
    /// The text under `key`, or none.
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    /// Stores `value` under `key`.
    virtual void Set(std::string_view key, std::string_view value) = 0;
    /// True when `key` holds a value.
    virtual bool Has(std::string_view key) const = 0;
};

}  // namespace corvela
