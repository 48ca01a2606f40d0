/*
 * Collects config objects, keeping the first of each runtime class. A later object of a listed
 * class is dropped and reported with false.
 */
#include "framework/Configs/ConfigurableProvider.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace corvela {

bool ConfigurableProvider::AddObjectToConfigure(std::shared_ptr<AutoConfigurable> obj) {
    if (!obj) {
        throw std::invalid_argument("AddObjectToConfigure needs an object, got null");
    }
    // Takes the dynamic class, so a base and a class derived from it count as different.
    const std::type_info& type = typeid(*obj);
    const bool listed =
        std::any_of(configurables.begin(), configurables.end(),
                    [&](const std::shared_ptr<AutoConfigurable>& c) { return typeid(*c) == type; });
    if (listed) {
        return false;
    }
    configurables.push_back(std::move(obj));
    return true;
}

}  // namespace corvela
