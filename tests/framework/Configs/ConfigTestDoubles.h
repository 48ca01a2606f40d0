#pragma once
// Small doubles shared by the configs tests.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/base/Log.h"
#include "framework/Configs/ConfigFetcher.h"
#include "framework/Configs/IConfigServiceWrapper.h"
#include "framework/Configs/IPreferences.h"
#include "framework/Configs/IVersionProvider.h"
#include "framework/Configs/VersionProvider.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "framework/Configs/detail/IConfigProvider.h"
#include "framework/Configs/detail/SimpleValueWrapper.h"

namespace configs_test {

/// A preferences store in memory.
class MemoryPreferences final : public corvela::IPreferences {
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

/// A config source in memory: `pairs` are what a fetch delivers. The fetch completes at once, or when the
/// test completes `pending` (when `deferFetch` is set), or fails with `fetchError`.
class MemoryConfigWrapper final : public corvela::IConfigServiceWrapper {
public:
    MemoryConfigWrapper() = default;
    explicit MemoryConfigWrapper(corvela::ConfigPairs pairs) : pairs(std::move(pairs)) {}

    engine::Task<> FetchAsync() override {
        ++fetchCalls;
        if (fetchError && fetchThrows) std::rethrow_exception(fetchError);
        if (fetchError) return engine::Task<>::FromException(fetchError);
        if (deferFetch) return pending.GetTask();
        return engine::Task<>::Completed();
    }
    bool ApplyFetched() override {
        ++applyCalls;
        if (applyError) std::rethrow_exception(applyError);
        return true;
    }
    std::vector<std::string> GetKeys(std::string_view) override {
        ++keysCalls;
        if (keysError) std::rethrow_exception(keysError);
        std::vector<std::string> keys;
        for (const auto& pair : pairs) keys.push_back(pair.first);
        return keys;
    }
    std::unique_ptr<corvela::IConfigValueWrapper> GetValue(std::string_view key, std::string_view) override {
        for (const auto& [k, v] : pairs)
            if (k == key)
                return std::make_unique<corvela::SimpleValueWrapper>(v, corvela::ReplaceConfigNewlines);
        throw corvela::ConfigKeyNotFoundError("no value for " + std::string(key));
    }
    void LogExceptionDetails(const std::exception_ptr& error) override {
        ++loggedErrors;
        engine::Log::Exception(error);
    }

    corvela::ConfigPairs pairs;
    bool deferFetch = false;
    engine::TaskCompletionSource<> pending;
    std::exception_ptr fetchError;
    /// `FetchAsync` throws `fetchError` itself instead of returning a failed task.
    bool fetchThrows = false;
    std::exception_ptr applyError;
    std::exception_ptr keysError;
    int fetchCalls = 0;
    int keysCalls = 0;
    int applyCalls = 0;
    int loggedErrors = 0;
};

/// Blocks until `task` has completed, at most `limit` (generous: a loaded machine must not turn a pass into
/// a failure); false when it did not complete in time.
inline bool Finishes(const engine::Task<>& task, std::chrono::seconds limit = std::chrono::seconds(60)) {
    return task.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(limit));
}

/// A fetcher over `pairs` that has been started and whose fetch is over.
inline std::shared_ptr<corvela::ConfigFetcher> LoadedFetcher(corvela::ConfigPairs pairs) {
    auto fetcher =
        std::make_shared<corvela::ConfigFetcher>(std::make_shared<MemoryConfigWrapper>(std::move(pairs)));
    fetcher->StartFetching();
    fetcher->Wait();
    return fetcher;
}

/// Values a test sets one by one, read through a real fetcher.
class ConfigValues {
public:
    void Set(const std::string& key, const std::string& value) {
        for (auto& pair : pairs)
            if (pair.first == key) {
                pair.second = value;
                return;
            }
        pairs.emplace_back(key, value);
    }
    /// A loaded fetcher over the values set so far.
    std::shared_ptr<corvela::ConfigFetcher> Fetcher() const { return LoadedFetcher(pairs); }

    corvela::ConfigPairs pairs;
};

}  // namespace configs_test
