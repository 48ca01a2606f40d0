/*
 * Moves the config cache between memory and its file. Save takes the cache's stored form, turns it
 * into bytes with Encode and hands them to the file worker; Load goes the other way through
 * Decode. Load also tells the worker whether the file proved usable, which decides if the next
 * write may turn that file into the backup.
 */
#include "framework/Configs/CacheSaver.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Utf16.h"

namespace corvela {

CacheSaver::CacheSaver(std::shared_ptr<IConfigCache> configCache, std::shared_ptr<CacheIoWorker> ioWorker)
    : configCache(std::move(configCache)), ioWorker(std::move(ioWorker)) {}

std::vector<std::uint8_t> CacheSaver::Encode(const CacheSave& save) {
    // The ordered JSON type keeps keys as they are added; the plain one would sort them by name
    // and lose the cache's order.
    nlohmann::ordered_json configs = nlohmann::ordered_json::object();
    for (const auto& [key, config] : save.configs) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["meta"] = config.meta.ToJson();
        entry["value"] = config.value;
        configs[key] = std::move(entry);
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["configs"] = std::move(configs);
    // Remote texts are not guaranteed to be valid UTF-8; a bad byte becomes U+FFFD rather than losing the
    // save.
    return engine::Utf8ToUtf16Le(root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// One bad entry throws and so rejects the whole file, which sends Load to the backup instead of
// keeping half a cache.
CacheSave CacheSaver::Decode(const std::vector<std::uint8_t>& bytes) {
    auto root = nlohmann::ordered_json::parse(engine::Utf16LeToUtf8(bytes));
    if (!root.is_object()) {
        throw std::invalid_argument("The cache file does not hold a JSON object");
    }
    CacheSave save;
    auto configs = root.find("configs");
    // Both {} and {"configs":null} count as a valid empty save, so Load does not go to the backup
    // for them.
    if (configs == root.end() || configs->is_null()) {
        return save;
    }
    if (!configs->is_object()) {
        throw std::invalid_argument("The cache file's \"configs\" is not an object");
    }
    for (auto item = configs->begin(); item != configs->end(); ++item) {
        const auto& entry = item.value();
        if (!entry.is_object()) {
            throw std::invalid_argument("Cached config \"" + item.key() + "\" is not an object");
        }
        Config config;
        auto meta = entry.find("meta");
        // Missing meta is allowed and leaves a default ConfigMeta, while a missing value below is
        // an error.
        if (meta != entry.end() && !meta->is_null()) {
            config.meta = ConfigMeta::FromJson(*meta);
        }
        auto value = entry.find("value");
        if (value == entry.end() || !value->is_string()) {
            throw std::invalid_argument("Cached config \"" + item.key() + "\" has no text value");
        }
        config.value = value->get<std::string>();
        save.configs.emplace_back(item.key(), std::move(config));
    }
    return save;
}

void CacheSaver::Save() {
    try {
        // Encoding finishes before Write is entered, so a failure there leaves the file untouched.
        ioWorker->Write(Encode(configCache->Deserialize()));
    } catch (...) {
        engine::Log::Error("Failed to save config cache to " + ioWorker->FilePath().string());
        engine::Log::Exception(std::current_exception());
    }
}

void CacheSaver::Load() {
    // An unusable file must not stop start-up: the cache starts empty and the next save replaces the file.
    auto bytes = ioWorker->Read();
    if (bytes) {
        try {
            // Decode completes before Serialize touches the cache. The file is confirmed only
            // after both succeed.
            configCache->Serialize(Decode(*bytes));
            ioWorker->ConfirmReadable();
            return;
        } catch (...) {
            engine::Log::Error("Config cache file " + ioWorker->FilePath().string() +
                               " is unreadable; trying its backup");
            engine::Log::Exception(std::current_exception());
        }
        // Read() may already have returned the backup's bytes; decoding the same bytes again would
        // only fail again.
        if (auto backup = ioWorker->ReadBackup(); backup && *backup != *bytes) {
            try {
                configCache->Serialize(Decode(*backup));
                // Returns without ConfirmReadable, because the current file is still the unusable
                // one and must not replace this good backup.
                return;
            } catch (...) {
                engine::Log::Error("Config cache backup is unreadable too");
                engine::Log::Exception(std::current_exception());
            }
        }
        engine::Log::Error("Starting with an empty config cache");
    }
    configCache->Serialize(CacheSave{});
}

}  // namespace corvela
