#pragma once
// The saver over the saveables registry and the save injector.
#include <memory>

#include "ISaveInjector.h"
#include "ISaveablesRegistry.h"
#include "engine/di/Inject.h"
#include "framework/Saves/ISaver.h"

namespace corvela {

/// ISaver; keeps both collaborators for its lifetime. Main thread.
class Saver final : public ISaver {
public:
    static auto Inject() { return engine::di::Members(&Saver::saveablesRegistry, &Saver::saveInjector); }

    /// For the container, which injects both collaborators.
    Saver() = default;
    Saver(std::shared_ptr<ISaveablesRegistry> saveablesRegistry, std::shared_ptr<ISaveInjector> saveInjector);

    /// Fails with "Could not insert into {saveable type}" when a saveable does not take its component.
    void LoadFromSave(const SaveData& saveData) override;
    std::shared_ptr<SaveData> CreateSave() override;

private:
    std::shared_ptr<ISaveablesRegistry> saveablesRegistry;
    std::shared_ptr<ISaveInjector> saveInjector;
};

}  // namespace corvela
