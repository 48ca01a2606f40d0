#pragma once
// The save injector over an ordered list of per-type injectors.
#include <memory>
#include <string>
#include <vector>

#include "ISaveInjector.h"
#include "SaveComponentInjector.h"

namespace corvela {

/// ISaveInjector; the first listed injector that works with a saveable serves it. Main thread.
class SaveInjector final : public ISaveInjector {
public:
    /// Appends an injector for every type of the component table and logs the report "Register saves:" at
    /// info level; a type already listed logs "trying to add duplicate injector: {type}, ignoring" at error
    /// level.
    void AutoRegisterSaves() override;
    bool TryInjectSaves(const std::vector<std::shared_ptr<ISaveComponent>>& saves, ISaveable<>& saveable,
                        std::chrono::system_clock::time_point lastSaveTime) override;
    std::shared_ptr<ISaveComponent> GetSave(ISaveable<>& saveable) override;

private:
    bool AddInjector(std::unique_ptr<SaveComponentInjector<>> injector, const std::string& typeName,
                     std::string& report);
    SaveComponentInjector<>& InjectorFor(ISaveable<>& saveable) const;

    std::vector<std::unique_ptr<SaveComponentInjector<>>> injectors;
};

}  // namespace corvela
