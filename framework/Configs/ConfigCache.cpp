/*
 * Answers config lookups from kept values and lets fetched ones replace them when the rule chain
 * agrees. A lookup finds the kept entry, fetches a fresh one from the provider, compares their
 * metas and stores the winner. The checked lookup also runs the caller's test on a value before
 * returning it, and remembers refused texts so that later fetches of the same text are ignored.
 * Initialize and SetProvider must both have run before lookups start.
 */
#include "framework/Configs/ConfigCache.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "framework/Configs/detail/ConcreteVersionRule.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "framework/Configs/detail/EveryTimeRule.h"
#include "framework/Configs/detail/NewVersionRule.h"
#include "framework/Configs/detail/PriorityRule.h"
#include "framework/Configs/detail/TypeRule.h"

namespace corvela {

ConfigCache::ConfigCache(std::shared_ptr<IMetaExtractor> metaExtractor,
                         std::shared_ptr<IVersionProvider> versionProvider)
    : metaExtractor(std::move(metaExtractor)), versionProvider(std::move(versionProvider)) {}

void ConfigCache::Initialize() {
    std::shared_ptr<IConfigRule> chain[] = {
        std::make_shared<PriorityRule>(), std::make_shared<EveryTimeRule>(),
        std::make_shared<ConcreteVersionRule>(versionProvider),
        std::make_shared<NewVersionRule>(versionProvider), std::make_shared<TypeRule>()};
    // Links each rule to the one after it; stopping at i + 1 keeps the access in bounds and leaves
    // the last rule without a successor.
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        chain[i]->SetNextRule(chain[i + 1]);
    }
    rule = chain[0];
}

std::optional<Config> ConfigCache::FetchConfig(std::string_view key, bool useMultiConfig) {
    if (!provider) {
        throw std::logic_error("ConfigCache has no provider; set it before the first lookup");
    }
    std::string text;
    // A failing provider is logged and treated as having no value, so a lookup can still fall back
    // to the kept one.
    try {
        text = useMultiConfig ? provider->GetMultiConfigOf(key) : provider->GetConfigOf(key);
    } catch (...) {
        engine::Log::Error("Failed to fetch config from provider: " + std::string(key));
        engine::Log::Exception(std::current_exception());
        return std::nullopt;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The limit applies to the whole fetched text, meta included, before it is parsed. A text of
    // exactly 1,048,576 bytes passes; one byte more is refused.
    if (text.size() > MaxValueBytes) {
        engine::Log::ErrorF("Refusing config {}: its value of {} bytes is over the limit of {}", key,
                            text.size(), MaxValueBytes);
        return std::nullopt;
    }
    try {
        return metaExtractor->SplitConfig(text);
    } catch (...) {
        engine::Log::Error("Failed to parse config with key: " + std::string(key) +
                           ". Please check that config has valid meta or no meta at all.\n" + text);
        engine::Log::Exception(std::current_exception());
        // Text whose meta cannot be parsed is still used, whole, as a value with default meta.
        return Config{ConfigMeta{}, std::move(text)};
    }
}

// The pointer leads into the `configs` vector, so it is good only until an entry is added or
// erased.
Config* ConfigCache::Find(std::string_view key) {
    auto it = index.find(std::string(key));
    return it == index.end() ? nullptr : &configs[it->second].second;
}

void ConfigCache::Store(std::string_view key, Config config) {
    if (Config* kept = Find(key)) {
        *kept = std::move(config);
        return;
    }
    // The index is filled first because configs.size() is then the position the new entry is about
    // to take.
    index.emplace(std::string(key), configs.size());
    configs.emplace_back(std::string(key), std::move(config));
}

std::optional<Config> ConfigCache::FetchUsableConfig(std::string_view key, bool useMultiConfig) {
    auto fetched = FetchConfig(key, useMultiConfig);
    if (fetched) {
        // Only the value text is compared, so a refused text stays refused even if it arrives with
        // new meta.
        if (auto it = refused.find(std::string(key)); it != refused.end() && it->second == fetched->value) {
            return std::nullopt;
        }
    }
    return fetched;
}

// A kept entry is returned without asking the provider. Entries are found by key alone;
// `useMultiConfig` matters only for the fetch.
std::optional<Config> ConfigCache::GetConfig(std::string_view key, bool useMultiConfig) {
    if (const Config* kept = Find(key)) {
        return *kept;
    }
    auto fetched = FetchUsableConfig(key, useMultiConfig);
    if (fetched) {
        Store(key, *fetched);
    }
    return fetched;
}

std::string ConfigCache::GetOrUpdateConfig(std::string_view key, bool useMultiConfig) {
    if (!rule) {
        throw std::logic_error("ConfigCache.Initialize() must run before the first lookup");
    }
    auto kept = GetConfig(key, useMultiConfig);
    auto fresh = FetchUsableConfig(key, useMultiConfig);
    if (!kept) {
        throw ConfigKeyNotFoundError("Config of " + std::string(key) +
                                     " is neither cached nor available from the provider");
    }
    // Without a fresh value, after a failed fetch for example, the kept one is served.
    if (fresh && rule->ShouldReplace(kept->meta, fresh->meta)) {
        Store(key, *fresh);
        return std::move(fresh->value);
    }
    return std::move(kept->value);
}

void ConfigCache::Erase(std::string_view key) {
    auto it = index.find(std::string(key));
    if (it == index.end()) {
        return;
    }
    configs.erase(configs.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts every later entry down by one, so the positions are rebuilt. With a, b, c
    // kept, erasing b moves c from 2 to 1.
    index.clear();
    for (size_t i = 0; i < configs.size(); ++i) {
        index.emplace(configs[i].first, i);
    }
}

std::string ConfigCache::GetOrUpdateCheckedConfig(std::string_view key, bool useMultiConfig,
                                                  const ValueCheck& check) {
    if (!rule) {
        throw std::logic_error("ConfigCache.Initialize() must run before the first lookup");
    }
    // A check refuses a value by throwing; any exception counts as a refusal and its text is
    // recorded.
    auto passes = [&](const Config& candidate, std::string_view origin) {
        try {
            check(candidate.value);
            return true;
        } catch (...) {
            engine::Log::ErrorF("Refusing the {} value of config {}: {}", origin, key,
                                engine::Log::Describe(std::current_exception()));
            refused.insert_or_assign(std::string(key), candidate.value);
            return false;
        }
    };
    std::optional<Config> kept;
    // Uses Find and not GetConfig, which would fetch a missing value and store it before it was
    // checked.
    if (const Config* found = Find(key)) {
        kept = *found;
    }
    auto fresh = FetchUsableConfig(key, useMultiConfig);
    const bool replace = kept && fresh && rule->ShouldReplace(kept->meta, fresh->meta);
    if (replace && passes(*fresh, "fresh")) {
        Store(key, *fresh);
        return std::move(fresh->value);
    }
    if (kept) {
        if (passes(*kept, "cached")) {
            return std::move(kept->value);
        }
        // The refused entry is removed, so it is neither served by later lookups nor saved.
        Erase(key);
    }
    // Without a usable kept value the fresh one is the first for this key, whatever its meta.
    if (fresh && !replace && passes(*fresh, "fresh")) {
        Store(key, *fresh);
        return std::move(fresh->value);
    }
    throw std::runtime_error("Config of " + std::string(key) + " has no usable cached or fresh value");
}

// Replaces the cache's content with a stored form. `refused` is not cleared, so values refused
// earlier in the run stay refused.
void ConfigCache::Serialize(CacheSave save) {
    configs.clear();
    index.clear();
    for (auto& [key, config] : save.configs) {
        if (config.value.size() > MaxValueBytes) {
            engine::Log::ErrorF("Dropping cached config {}: its value of {} bytes is over the limit of {}",
                                key, config.value.size(), MaxValueBytes);
            continue;
        }
        Store(key, std::move(config));
    }
}

CacheSave ConfigCache::Deserialize() const {
    return CacheSave{configs};
}

}  // namespace corvela
