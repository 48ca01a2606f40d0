#pragma once
// The modules marked for automatic installation: an explicit, ordered registry. Its order is the
// discovery order, which decides the order among modules of equal priority.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detail/IModuleInstaller.h"

namespace corvela {

class AutoInstalledModuleAttribute {
public:
    struct Entry {
        /// The code library the module belongs to (e.g. "Corvela.Saves", "Game.Flow").
        std::string library;
        std::string typeName;
        std::function<std::unique_ptr<IModuleInstaller>()> create;
    };

    /// Marks TModule (default-constructible) as discovered, after the ones marked before.
    template <class TModule>
    AutoInstalledModuleAttribute& Register(std::string library) {
        entries.push_back({std::move(library), std::string(engine::TypeName<TModule>()),
                           [] { return std::unique_ptr<IModuleInstaller>(new TModule()); }});
        return *this;
    }
    /// Marks a type through a factory (tests use it for types that fail to create).
    AutoInstalledModuleAttribute& RegisterFactory(std::string library, std::string typeName,
                                                  std::function<std::unique_ptr<IModuleInstaller>()> create) {
        entries.push_back({std::move(library), std::move(typeName), std::move(create)});
        return *this;
    }
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

using ModuleRegistry = AutoInstalledModuleAttribute;

}  // namespace corvela
