#pragma once
// Matches one component type with the saveables that own it: hands a loaded component over and takes one
// out when saving.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "ISaveComponent.h"
#include "ISaveable.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"

namespace corvela {

template <class T = void>
class SaveComponentInjector;

/// The matcher for one component type, whatever the type. Main thread.
template <>
class SaveComponentInjector<void> {
public:
    virtual ~SaveComponentInjector() = default;
    /// True when `saveable` owns this injector's component type.
    virtual bool CanWorkWith(ISaveable<>& saveable) const = 0;
    /// Hands `save` to `saveable`; false (after an error log) when the saveable fails to take it.
    /// Precondition: CanWorkWith(saveable) and `save` is of the injector's type.
    virtual bool TryInject(const ISaveComponent& save, ISaveable<>& saveable,
                           std::chrono::system_clock::time_point lastSaveTime) const = 0;
    /// The first component of the injector's type in `saves`, or nullptr.
    virtual std::shared_ptr<ISaveComponent> GetSaveToInject(
        const std::vector<std::shared_ptr<ISaveComponent>>& saves) const = 0;
    /// The saveable's current state as a component (nullptr when it gives none). Precondition: CanWorkWith.
    virtual std::shared_ptr<ISaveComponent> ExtractSave(ISaveable<>& saveable) const = 0;
    /// The component type this injector matches.
    virtual std::type_index ComponentType() const = 0;
};

/// The matcher for component type T.
template <class T>
class SaveComponentInjector final : public SaveComponentInjector<> {
public:
    bool CanWorkWith(ISaveable<>& saveable) const override {
        return dynamic_cast<ISaveable<T>*>(&saveable) != nullptr;
    }

    /// Logs "Error during deserializing: " with the error's full text when Deserialize throws.
    bool TryInject(const ISaveComponent& save, ISaveable<>& saveable,
                   std::chrono::system_clock::time_point lastSaveTime) const override {
        const auto* typed = dynamic_cast<const T*>(&save);
        if (typed == nullptr)
            throw std::invalid_argument(engine::Demangle(typeid(save)) + " is not a " +
                                        std::string(engine::TypeName<T>()));
        auto& target = Typed(saveable);
        try {
            target.Deserialize(*typed, lastSaveTime);
            return true;
        } catch (...) {
            engine::Log::Error("Error during deserializing: " +
                               engine::Log::Describe(std::current_exception()));
            return false;
        }
    }

    std::shared_ptr<ISaveComponent> GetSaveToInject(
        const std::vector<std::shared_ptr<ISaveComponent>>& saves) const override {
        for (const auto& save : saves)
            if (auto typed = std::dynamic_pointer_cast<T>(save)) return typed;
        return nullptr;
    }

    std::shared_ptr<ISaveComponent> ExtractSave(ISaveable<>& saveable) const override {
        return Typed(saveable).Serialize();
    }

    std::type_index ComponentType() const override { return typeid(T); }

private:
    static ISaveable<T>& Typed(ISaveable<>& saveable) {
        auto* typed = dynamic_cast<ISaveable<T>*>(&saveable);
        if (typed == nullptr)
            throw std::invalid_argument(engine::Demangle(typeid(saveable)) + " does not save a " +
                                        std::string(engine::TypeName<T>()));
        return *typed;
    }
};

}  // namespace corvela
