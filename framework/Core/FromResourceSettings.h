#pragma once
// Binding shortcut for settings assets: the bound type is loaded once from the resource path
// `path` + "/" + the type's name ("Settings/" + name when `path` is empty), created when the container
// completes and shared as one instance. The type names its keys in ReadContent
// (engine/resources/ContentReader.h); the content folder is the container's bound engine::Resources.
#include <string>

#include "engine/base/TypeName.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SettingsAs.h"

namespace corvela {

/// The type's name without its namespace ("corvela::SoundSettings" → "SoundSettings").
template <class T>
std::string SettingsAssetName() {
    std::string full(engine::TypeName<T>());
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

/// The resource path a settings asset of type T is loaded from.
template <class T>
std::string SettingsAssetPath(const std::string& path = {}) {
    return (path.empty() ? std::string("Settings") : path) + "/" + SettingsAssetName<T>();
}

/// Loads a settings asset of type T from `resources` (throws ResourceError naming the file when it is
/// missing or malformed, or holds a key T does not read).
template <class T>
std::shared_ptr<T> LoadSettingsAsset(engine::Resources& resources, const std::string& path = {}) {
    return std::make_shared<T>(engine::LoadSettingsAs<T>(resources, SettingsAssetPath<T>(path)));
}

/// Binds TSettings (under `Contracts...`, default itself) from its settings asset, single and eager.
template <class TSettings, class... Contracts>
void FromResourceSettings(engine::di::Container& container, const std::string& path = {}) {
    if constexpr (sizeof...(Contracts) == 0) {
        container.Bind<TSettings>()
            .template FromMethod<TSettings>([path](engine::di::Container& c) {
                return LoadSettingsAsset<TSettings>(*c.Resolve<engine::Resources>(), path);
            })
            .AsSingle()
            .NonLazy();
    } else {
        container.Bind<Contracts...>()
            .template FromMethod<TSettings>([path](engine::di::Container& c) {
                return LoadSettingsAsset<TSettings>(*c.Resolve<engine::Resources>(), path);
            })
            .AsSingle()
            .NonLazy();
    }
}

}  // namespace corvela
