#pragma once
// The engine's preferences store seen through the slice the configs module needs.
#include <memory>

#include "engine/platform/Preferences.h"
#include "framework/Configs/IPreferences.h"

namespace corvela {

/// Reads and writes entries of `engine::Preferences`; saving them stays the store's business.
class EnginePreferences final : public IPreferences {
public:
    explicit EnginePreferences(std::shared_ptr<engine::Preferences> store) : store(std::move(store)) {}

    std::optional<std::string> Get(std::string_view key) const override { return store->Get(key); }
    void Set(std::string_view key, std::string_view value) override {
        store->Set(std::string(key), std::string(value));
    }
    bool Has(std::string_view key) const override { return store->Has(key); }

private:
    std::shared_ptr<engine::Preferences> store;
};

}  // namespace corvela
