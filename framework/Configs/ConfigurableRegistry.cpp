/*
 * Keeps the ordered table of config classes and makes instances from it. Entries are appended
 * first, with duplicates refused by type; CreateAll or InstallInto then runs over them in that
 * order, making new instances on each call.
 */
#include "framework/Configs/ConfigurableRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "detail/IConfigurableProvider.h"

namespace corvela {

void ConfigurableRegistry::Append(Entry entry) {
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&entry](const Entry& e) { return e.type == entry.type; });
    if (listed) {
        throw std::invalid_argument("ConfigurableRegistry: " + entry.typeName + " is already registered");
    }
    entries.push_back(std::move(entry));
}

std::vector<std::shared_ptr<AutoConfigurable>> ConfigurableRegistry::CreateAll() const {
    std::vector<std::shared_ptr<AutoConfigurable>> objects;
    objects.reserve(entries.size());
    for (const auto& entry : entries) objects.push_back(entry.create());
    return objects;
}

void ConfigurableRegistry::InstallInto(engine::di::Container& container,
                                       IConfigurableProvider& provider) const {
    for (const auto& entry : entries) {
        auto instance = entry.create();
        // The container and the provider receive the same instance, so the object that others get
        // injected is the one that will be filled.
        entry.bind(container, instance);
        provider.AddObjectToConfigure(std::move(instance));
    }
}

}  // namespace corvela
