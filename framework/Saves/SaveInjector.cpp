/*
 * Matches saveables with the injector for their component type and moves components between saves
 * and saveables through it. The injectors must be registered before anything is loaded or
 * collected, since both directions look one up in the same list and throw when none fits.
 */
#include "framework/Saves/detail/SaveInjector.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "framework/Saves/detail/SaveComponentTable.h"

namespace corvela {

void SaveInjector::AutoRegisterSaves() {
    std::string report = "Register saves:\n";
    // Runs once for each listed component type, with the type passed as a tag, so a type added to
    // that list gets its injector here without further code.
    ForEachSaveComponentType([&]<class C>(std::type_identity<C>, const char*) {
        AddInjector(std::make_unique<SaveComponentInjector<C>>(), std::string(engine::TypeName<C>()), report);
    });
    engine::Log::Info(report);
}

// Keeps one injector per component type: a second one is logged and dropped, the first stays in
// use, and the result is false.
bool SaveInjector::AddInjector(std::unique_ptr<SaveComponentInjector<>> injector, const std::string& typeName,
                               std::string& report) {
    for (const auto& listed : injectors) {
        if (listed->ComponentType() == injector->ComponentType()) {
            engine::Log::ErrorF("trying to add duplicate injector: {}, ignoring", typeName);
            return false;
        }
    }
    injectors.push_back(std::move(injector));
    report += typeName + " save are successfully registed\n";
    return true;
}

SaveComponentInjector<>& SaveInjector::InjectorFor(ISaveable<>& saveable) const {
    // The first injector that accepts the saveable wins, so registration order decides if several
    // would.
    for (const auto& injector : injectors)
        if (injector->CanWorkWith(saveable)) return *injector;
    throw std::runtime_error("No save injector found for type " + engine::Demangle(typeid(saveable)) +
                             " - probably, you forget to register type");
}

bool SaveInjector::TryInjectSaves(const std::vector<std::shared_ptr<ISaveComponent>>& saves,
                                  ISaveable<>& saveable, std::chrono::system_clock::time_point lastSaveTime) {
    // Looked up before the saves are searched, so a saveable without an injector throws even when
    // the save holds nothing for it.
    auto& injector = InjectorFor(saveable);
    if (const auto save = injector.GetSaveToInject(saves))
        return injector.TryInject(*save, saveable, lastSaveTime);
    // A service added in a later build has nothing in older saves: it starts fresh, the others keep their
    // state.
    saveable.PrepareInitial();
    return true;
}

std::shared_ptr<ISaveComponent> SaveInjector::GetSave(ISaveable<>& saveable) {
    auto& injector = InjectorFor(saveable);
    auto component = injector.ExtractSave(saveable);
    // Stops a null component here, where the saveable that produced it can still be named.
    if (!component) throw std::runtime_error("Null came from " + engine::Demangle(typeid(saveable)));
    return component;
}

}  // namespace corvela
