#pragma once
// Small doubles shared by the configs tests.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Configs/IConfigProvider.h"
#include "framework/Configs/IVersionProvider.h"
#include "framework/Configs/VersionProvider.h"
#include "framework/Configs/detail/IPreferences.h"

namespace configs_test {

/// A preferences store in memory.
class MemoryPreferences final : public corvela::detail::IPreferences {
public:
    std::optional<std::string> Get(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Set(std::string_view key, std::string_view value) override { values[std::string(key)] = value; }
    bool Has(std::string_view key) const override { return values.count(std::string(key)) != 0; }
    std::map<std::string, std::string> values;
};

/// Version facts set by the test.
class FixedVersionProvider final : public corvela::IVersionProvider {
public:
    FixedVersionProvider(corvela::AppVersion current, bool isNew) : current(current), isNew(isNew) {}
    corvela::AppVersion CurrentVersion() const override { return current; }
    bool IsNewVersion() const override { return isNew; }
    corvela::AppVersion ParseVersionString(std::string_view text) const override {
        return corvela::VersionProvider::Parse(text);
    }
    corvela::AppVersion current;
    bool isNew;
};

/// A config source whose answers the test scripts per key; counts the questions.
class ScriptedProvider final : public corvela::IConfigProvider {
public:
    std::string GetConfigOf(std::string_view key) override { return Answer(key, false); }
    std::string GetMultiConfigOf(std::string_view key) override { return Answer(key, true); }

    /// Texts handed out for a key; a missing key throws `std::runtime_error("no KEY")`.
    std::map<std::string, std::string, std::less<>> values;
    /// Keys whose lookups throw `std::runtime_error("broken KEY")`.
    std::vector<std::string> broken;
    int singleCalls = 0;
    int multiCalls = 0;

private:
    std::string Answer(std::string_view key, bool multi) {
        ++(multi ? multiCalls : singleCalls);
        for (const auto& b : broken)
            if (b == key) throw std::runtime_error("broken " + std::string(key));
        auto it = values.find(key);
        if (it == values.end()) throw std::runtime_error("no " + std::string(key));
        return it->second;
    }
};

}  // namespace configs_test
