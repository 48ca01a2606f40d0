/*
 * Makes one new default-constructed instance of each class that ForEachKnownConfigurable visits,
 * in the order of its visits.
 */
#include "framework/Configs/Configurables/KnownConfigurables.h"

namespace corvela {

std::vector<std::shared_ptr<AutoConfigurable>> CreateKnownConfigurables() {
    std::vector<std::shared_ptr<AutoConfigurable>> objects;
    ForEachKnownConfigurable(
        [&objects]<class C>(std::type_identity<C>) { objects.push_back(std::make_shared<C>()); });
    return objects;
}

}  // namespace corvela
