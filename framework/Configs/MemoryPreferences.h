#pragma once
// A preferences store that lives for one run; stands in while no persistent store is bound.
#include <map>
#include <mutex>

#include "framework/Configs/IPreferences.h"

namespace corvela {

/// Entries in memory only. Thread-safe.
class MemoryPreferences final : public IPreferences {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        std::lock_guard lock(mutex);
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, std::string_view value) override {
        std::lock_guard lock(mutex);
        values.insert_or_assign(std::string(key), std::string(value));
    }
    bool Has(std::string_view key) const override {
        std::lock_guard lock(mutex);
        return values.find(key) != values.end();
    }

private:
    mutable std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

}  // namespace corvela
