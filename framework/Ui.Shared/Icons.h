#pragma once
// The process-wide registry of icon sets: settings assets loaded from "Ui/Icons/" + their class name, one
// per class, registered by the modules that use them (the wallet's currency icons, say). Main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/resources/Resources.h"
#include "framework/Core/FromResourceSettings.h"

namespace corvela {

/// Icon sets by class.
class Icons {
public:
    /// Folder of the icon-set assets.
    static constexpr const char* Folder = "Ui/Icons";

    /// Loads the icon set T from Folder/<class name of T> in `resources` and keeps it under T, replacing an
    /// earlier one; a missing asset is kept as none. A malformed one throws engine::ResourceError.
    template <class T>
    static void Register(engine::Resources& resources) {
        std::shared_ptr<T> loaded;
        if (resources.Exists(SettingsAssetPath<T>(Folder))) loaded = LoadSettingsAsset<T>(resources, Folder);
        IconsObjects()[std::type_index(typeid(T))] = std::move(loaded);
    }
    /// The icon set T, or null when its asset was missing. Throws std::out_of_range when T was never
    /// registered.
    template <class T>
    static std::shared_ptr<T> Get() {
        auto found = IconsObjects().find(std::type_index(typeid(T)));
        if (found == IconsObjects().end())
            throw std::out_of_range("The icon set " + SettingsAssetName<T>() + " was never registered");
        return std::static_pointer_cast<T>(found->second);
    }
    /// The picture shown for a missing icon: the `nullIcon` of the registered DefaultIcons ("" when its
    /// asset was missing). Throws std::out_of_range when DefaultIcons was never registered.
    static std::string NullImage();
    /// Forgets every registered set (tests; a new run).
    static void Clear() { IconsObjects().clear(); }

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& IconsObjects();
};

}  // namespace corvela
