/*
 * Keeps the list of reasons that block saving. Contexts are counted, not merged: disabling twice
 * for one context adds two entries, and enabling removes one of them. Enabling a context that is
 * not listed logs an error and changes nothing.
 */
#include "framework/Saves/detail/SaveContext.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace corvela {

void SaveContext::ApplyBehaviour(SaveBehaviour saveBehaviour, SaveBlockingContext context) {
    if (saveBehaviour == SaveBehaviour::SaveDisabled) {
        saveBlockers.push_back(context);
        return;
    }
    const auto found = std::find(saveBlockers.begin(), saveBlockers.end(), context);
    if (found == saveBlockers.end()) {
        engine::Log::ErrorF("trying to remove {} blocking context when it wasn't blocking!",
                            ToString(context));
        return;
    }
    saveBlockers.erase(found);
}

}  // namespace corvela
