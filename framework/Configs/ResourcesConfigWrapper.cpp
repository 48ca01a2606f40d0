/*
 * Serves packaged text assets as config values, keyed by asset name. FetchAsync fills two members
 * that belong together, the pairs in listing order and a map from name to position, which GetKeys
 * and GetValue then read. Lookups find nothing until a fetch has succeeded.
 */
#include "framework/Configs/ResourcesConfigWrapper.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "framework/Configs/detail/SimpleValueWrapper.h"

namespace corvela {

ResourcesConfigWrapper::ResourcesConfigWrapper(std::shared_ptr<engine::Resources> resources)
    : resources(std::move(resources)) {
    if (!this->resources) {
        throw std::invalid_argument("ResourcesConfigWrapper needs the resources folder, got null");
    }
}

engine::Task<> ResourcesConfigWrapper::FetchAsync() {
    std::vector<std::pair<std::string, std::string>> read;
    std::unordered_map<std::string, size_t> names;
    for (auto& asset : resources->ListTexts(Folder)) {
        // `read.size()` is the slot this asset is about to take: the third asset is indexed as 2.
        if (!names.emplace(asset.name, read.size()).second) {
            throw std::invalid_argument("Two config resources have the same name \"" + asset.name +
                                        "\"; the second is " + asset.path);
        }
        read.emplace_back(std::move(asset.name), std::move(asset.text));
    }
    // Assigned only after the whole listing was read, so a duplicate name throws with the previous
    // values intact.
    values = std::move(read);
    index = std::move(names);
    // Reading is synchronous, so the task is already complete; a duplicate name throws from the
    // call itself instead of failing the task.
    return engine::Task<>::Completed();
}

std::vector<std::string> ResourcesConfigWrapper::GetKeys(std::string_view) {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& value : values) {
        keys.push_back(value.first);
    }
    return keys;
}

std::unique_ptr<IConfigValueWrapper> ResourcesConfigWrapper::GetValue(std::string_view key,
                                                                      std::string_view) {
    auto it = index.find(std::string(key));
    if (it == index.end()) {
        throw ConfigKeyNotFoundError("No config resource is named \"" + std::string(key) + "\"");
    }
    return std::make_unique<SimpleValueWrapper>(values[it->second].second, ReplaceConfigNewlines);
}

void ResourcesConfigWrapper::LogExceptionDetails(const std::exception_ptr& error) {
    engine::Log::Exception(error);
}

}  // namespace corvela
