#pragma once
// Moves components between a save's component list and the saveables.
#include <chrono>
#include <memory>
#include <vector>

#include "ISaveComponent.h"
#include "ISaveable.h"

namespace corvela {

/// Finds each saveable's component in a save and hands it over, or takes it out. Main thread.
class ISaveInjector {
public:
    virtual ~ISaveInjector() = default;
    /// Creates one injector per component type of the component table; once, while the module installs.
    virtual void AutoRegisterSaves() = 0;
    /// Loads `saveable` from its component in `saves`, or prepares it fresh when there is none. False when
    /// the saveable failed to take its component. Throws when no injector works with the saveable.
    virtual bool TryInjectSaves(const std::vector<std::shared_ptr<ISaveComponent>>& saves,
                                ISaveable<>& saveable,
                                std::chrono::system_clock::time_point lastSaveTime) = 0;
    /// The saveable's component. Throws when no injector works with it or it gives none.
    virtual std::shared_ptr<ISaveComponent> GetSave(ISaveable<>& saveable) = 0;
};

}  // namespace corvela
