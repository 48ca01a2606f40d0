#pragma once
// Injection into scene components whose type is only known at run time (components created from content):
// each injectable component type registers once; the container then fills every registered component of
// an object tree.
#include <functional>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"

namespace engine::di {

class ComponentInjectors {
public:
    using Injector = void (*)(Component&, Container&);

    /// Makes components of type T injectable by run-time type (T declares Inject()).
    template <class T>
    static void Register() {
        static_assert(std::is_base_of_v<Component, T>, "only scene components register here");
        Table()[typeid(T)] = [](Component& c, Container& container) { container.Inject(static_cast<T&>(c)); };
    }
    /// Fills `component`'s injected members when its type registered; false otherwise.
    static bool InjectInto(Component& component, Container& container);
    /// Fills every registered component of `root` and its descendants, inactive ones included.
    static void InjectHierarchy(GameObject& root, Container& container);

private:
    static std::unordered_map<std::type_index, Injector>& Table();
};

}  // namespace engine::di
