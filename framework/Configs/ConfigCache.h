#pragma once
// Keeps, per config key, the value last accepted and its meta; fresh values from the source replace
// kept ones only as the rule chain allows.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "detail/IConfigCache.h"
#include "detail/IConfigProvider.h"
#include "detail/IConfigRule.h"
#include "detail/IMetaExtractor.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "framework/Configs/IVersionProvider.h"

namespace corvela {

/// The config cache; a config provider whose answers survive between runs. Main thread only.
class ConfigCache final : public IConfigCache, public IConfigProvider, public engine::di::IInitializable {
public:
    /// The longest value kept: a larger one is refused, fetched or loaded, so one push cannot grow the
    /// file and every later start-up without bound.
    static constexpr size_t MaxValueBytes = 1 << 20;

    static auto Inject() {
        return engine::di::Members(&ConfigCache::metaExtractor, &ConfigCache::versionProvider);
    }

    /// Its meta extractor and version provider are injected.
    ConfigCache() = default;
    ConfigCache(std::shared_ptr<IMetaExtractor> metaExtractor,
                std::shared_ptr<IVersionProvider> versionProvider);

    /// The source of fresh values (the remote fetcher); must be set before the first lookup.
    void SetProvider(std::shared_ptr<IConfigProvider> provider) { this->provider = std::move(provider); }
    const std::shared_ptr<IConfigProvider>& Provider() const { return provider; }

    /// Builds the rule chain Priority -> EveryTime -> ConcreteVersion -> NewVersion -> Type; once, before
    /// the first lookup.
    void Initialize() override;
    /// Head of the rule chain; null before `Initialize()`.
    const std::shared_ptr<IConfigRule>& Rule() const { return rule; }

    std::string GetConfigOf(std::string_view key) override { return GetOrUpdateConfig(key, false); }
    std::string GetMultiConfigOf(std::string_view key) override { return GetOrUpdateConfig(key, true); }

    std::string GetOrUpdateConfig(std::string_view key, bool useMultiConfig) override;
    std::string GetOrUpdateCheckedConfig(std::string_view key, bool useMultiConfig,
                                         const ValueCheck& check) override;
    std::optional<Config> GetConfig(std::string_view key, bool useMultiConfig) override;
    void Serialize(CacheSave save) override;
    CacheSave Deserialize() const override;

private:
    std::optional<Config> FetchConfig(std::string_view key, bool useMultiConfig);
    Config* Find(std::string_view key);
    void Store(std::string_view key, Config config);
    void Erase(std::string_view key);
    /// The fetched config, unless it is a value refused earlier in this run.
    std::optional<Config> FetchUsableConfig(std::string_view key, bool useMultiConfig);

    std::shared_ptr<IMetaExtractor> metaExtractor;
    std::shared_ptr<IVersionProvider> versionProvider;
    std::shared_ptr<IConfigProvider> provider;
    std::shared_ptr<IConfigRule> rule;
    // Insertion-ordered map: the stored form keeps the order in which keys were first cached.
    std::vector<std::pair<std::string, Config>> configs;
    std::unordered_map<std::string, size_t> index;
    // Fresh values a check refused, by key: no later lookup may store them.
    std::unordered_map<std::string, std::string> refused;
};

}  // namespace corvela
