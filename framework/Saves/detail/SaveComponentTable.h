#pragma once
// The one list of save component types and the document names they are written under. The model converter
// builds its name table from it and the save injector its injectors; adding a component is one line here.
#include <type_traits>

#include "framework/Saves/AdDisableSaveData.h"
#include "framework/Saves/LevelSave.h"
#include "framework/Saves/WalletSave.h"

namespace corvela {

/// Calls visit(std::type_identity<C>{}, name) for every save component type C, in table order.
/// Names must be unique: the converter refuses a table that repeats one.
template <class Visitor>
void ForEachSaveComponentType(Visitor&& visit) {
    visit(std::type_identity<LevelSave>{}, "LevelSave");
    visit(std::type_identity<WalletSave>{}, "Wallet");
    visit(std::type_identity<AdDisableSaveData>{}, "Ads");
}

}  // namespace corvela
