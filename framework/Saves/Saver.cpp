/*
 * Moves state between the registered saveables and a save model. Loading gives each saveable its
 * part through the injector; saving asks the injector for one component per saveable.
 */
#include "framework/Saves/detail/Saver.h"

#include <stdexcept>

#include "engine/base/TypeName.h"
#include "framework/Saves/detail/LocalSaveData.h"

namespace corvela {

Saver::Saver(std::shared_ptr<ISaveablesRegistry> saveablesRegistry,
             std::shared_ptr<ISaveInjector> saveInjector)
    : saveablesRegistry(std::move(saveablesRegistry)), saveInjector(std::move(saveInjector)) {
    // The parameters share the members' names and are empty after the move, so the check must go
    // through this->.
    if (!this->saveablesRegistry || !this->saveInjector)
        throw std::invalid_argument("Saver needs a saveables registry and a save injector");
}

void Saver::LoadFromSave(const SaveData& saveData) {
    // A non-initial candidate without a model cannot be loaded; starting the services fresh is the only state
    // they can be left in safely.
    if (saveData.IsInitial() || !saveData.Result()) {
        for (auto* saveable : saveablesRegistry->Saveables()) saveable->PrepareInitial();
        return;
    }
    const SaveModel& model = *saveData.Result();
    const auto saveTime = model.Header().SaveTimestamp();
    // With three saveables and the second refused, the first is already changed, the third is
    // untouched and no OnPostLoad runs.
    for (auto* saveable : saveablesRegistry->Saveables())
        if (!saveInjector->TryInjectSaves(model.Components, *saveable, saveTime))
            throw std::runtime_error("Could not insert into " + engine::Demangle(typeid(*saveable)));

    // A second pass, so OnPostLoad runs once all saveables have state. The duration is negative if
    // the clock was set back.
    const auto timeSinceSave = std::chrono::system_clock::now() - saveTime;
    for (auto* saveable : saveablesRegistry->Saveables())
        saveable->OnPostLoad(timeSinceSave, std::chrono::system_clock::now());
}

std::shared_ptr<SaveData> Saver::CreateSave() {
    SaveModel model{SerializationHeader()};
    for (auto* saveable : saveablesRegistry->Saveables())
        model.Components.push_back(saveInjector->GetSave(*saveable));
    return std::make_shared<LocalSaveData>(std::move(model));
}

}  // namespace corvela
