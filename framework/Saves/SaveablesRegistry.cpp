/*
 * Keeps saveables as non-owning pointers in registration order, duplicates included.
 */
#include "framework/Saves/SaveablesRegistry.h"

namespace corvela {

void SaveablesRegistry::Register(ISaveable<>& saveable) {
    saveables.push_back(&saveable);
}

}  // namespace corvela
