#pragma once
// The config classes of a program, named by whoever composes it: the configs module makes, binds and fills
// one instance of each without knowing the modules that read them.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/TypeName.h"
#include "engine/di/Container.h"
#include "framework/Configs/AutoConfigurable.h"

namespace corvela {

class IConfigurableProvider;

/// Binds an object made at install time as `Contracts...`, single and created when the container completes;
/// its injected members are filled then, as if it had been queued for injection.
template <class... Contracts, class T>
void BindQueuedForInjection(engine::di::Container& container, std::shared_ptr<T> instance) {
    container.Bind<Contracts...>()
        .template FromMethod<T>([instance](engine::di::Container& c) {
            c.Inject(*instance);
            return instance;
        })
        .AsSingle()
        .NonLazy();
}

/// An ordered list of config classes, each at most once. The order is the order they are filled in at
/// start-up. Filled by the composition root and bound into the application context before the modules
/// install; main thread.
class ConfigurableRegistry {
public:
    struct Entry {
        /// The class's full name ("game::LevelBasedConfigs").
        std::string typeName;
        std::type_index type;
        /// A new instance with the class's constructor defaults.
        std::function<std::shared_ptr<AutoConfigurable>()> create;
        /// Binds an instance made by `create` as its own class (see BindQueuedForInjection).
        std::function<void(engine::di::Container&, std::shared_ptr<AutoConfigurable>)> bind;
    };

    /// Appends C (default-constructible). Throws std::invalid_argument when C is already listed: a second
    /// binding of the same class would leave one of the two unfilled.
    template <class C>
    ConfigurableRegistry& Add() {
        static_assert(std::is_base_of_v<AutoConfigurable, C> && std::is_default_constructible_v<C>);
        Append(Entry{std::string(engine::TypeName<C>()), typeid(C), [] { return std::make_shared<C>(); },
                     [](engine::di::Container& container, std::shared_ptr<AutoConfigurable> instance) {
                         BindQueuedForInjection<C>(container,
                                                   std::static_pointer_cast<C>(std::move(instance)));
                     }});
        return *this;
    }

    const std::vector<Entry>& Entries() const { return entries; }
    /// One new instance of every class, in order.
    std::vector<std::shared_ptr<AutoConfigurable>> CreateAll() const;
    /// Makes one instance of every class, binds it into `container` as its class and adds it to `provider`,
    /// in order.
    void InstallInto(engine::di::Container& container, IConfigurableProvider& provider) const;

private:
    void Append(Entry entry);

    std::vector<Entry> entries;
};

}  // namespace corvela
