#pragma once
// The base class of saving services: registers the service for saving when it is initialized and lets it ask
// for a save after a change.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "detail/ISaveable.h"
#include "detail/ISaveablesRegistry.h"
#include "engine/base/TypeName.h"
#include "engine/di/Inject.h"
#include "engine/di/Lifecycle.h"
#include "framework/Saves/ISaveScheduler.h"

namespace corvela {

/// A saving service whose state is the component T. The two save services come in through the constructor,
/// InjectSaveServices or the container (a subclass joins Inject() to its own members) before Initialize();
/// the service must outlive its registration. Main thread.
template <class T>
class SaveableComponent : public ISaveable<T>, public engine::di::IInitializable {
    static_assert(std::is_default_constructible_v<T>,
                  "PrepareInitialSave() makes a T with its default constructor");

public:
    /// The injected save services; a subclass with members of its own returns
    /// std::tuple_cat(SaveableComponent<T>::Inject(), engine::di::Members(...)).
    static auto Inject() {
        return engine::di::Members(&SaveableComponent::saveScheduler, &SaveableComponent::saveablesRegistry);
    }

    /// Sets the save services (member injection); replaces earlier ones.
    void InjectSaveServices(std::shared_ptr<ISaveScheduler> scheduler,
                            std::shared_ptr<ISaveablesRegistry> registry) {
        saveScheduler = std::move(scheduler);
        saveablesRegistry = std::move(registry);
    }

    /// Registers the service with the saveables registry; called once when the container initializes it.
    void Initialize() override {
        if (!saveablesRegistry)
            throw std::logic_error(Name() +
                                   " has no saveables registry: inject the save services "
                                   "before Initialize()");
        saveablesRegistry->Register(*this);
    }

    /// Deserialize(PrepareInitialSave(), now in UTC).
    void PrepareInitial() final { this->Deserialize(PrepareInitialSave(), std::chrono::system_clock::now()); }

    /// Does nothing unless overridden.
    void OnPostLoad(std::chrono::system_clock::duration, std::chrono::system_clock::time_point) override {}

protected:
    SaveableComponent() = default;
    SaveableComponent(std::shared_ptr<ISaveScheduler> scheduler, std::shared_ptr<ISaveablesRegistry> registry)
        : saveScheduler(std::move(scheduler)), saveablesRegistry(std::move(registry)) {}

    /// The first-run state; a default-constructed T unless overridden.
    virtual T PrepareInitialSave() { return T{}; }

    /// Asks the save scheduler for a save at the end of this frame.
    void ScheduleSave() {
        if (!saveScheduler)
            throw std::logic_error(Name() + " has no save scheduler: inject the save services before saving");
        saveScheduler->ScheduleSave();
    }

    /// Injected: where save requests go.
    std::shared_ptr<ISaveScheduler> saveScheduler;
    /// Injected: where the service registers itself.
    std::shared_ptr<ISaveablesRegistry> saveablesRegistry;

private:
    std::string Name() const { return engine::Demangle(typeid(*this)); }
};

}  // namespace corvela
