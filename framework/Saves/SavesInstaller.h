#pragma once
// The saves module ("Corvela.Saves"): the save pipeline, workers, scheduler, context, start-up hand-off,
// injector and converters, checked against the serialization version asset.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/Core/ModuleInstaller.h"

namespace corvela {

/// Module installer of the saves. Its initializer adds the "Enable saves" debug toggle.
class SavesInstaller : public ModuleInstaller {
public:
    /// Reads the version asset from the default resources folder.
    SavesInstaller();
    /// Reads the version asset "Settings/SerializationVersion" from the resources under `resourcesRoot`.
    explicit SavesInstaller(std::filesystem::path resourcesRoot);

    std::string Name() const override { return "Corvela.Saves"; }
    std::shared_ptr<IModuleInitializer> ModuleInitializer() override;
    void InstallBindings() override;

protected:
    /// At most one error about the version asset: missing, current below minimum, or not positive.
    std::vector<ModuleVerificationResult> FindModuleErrors() override;

private:
    std::filesystem::path resourcesRoot;
};

}  // namespace corvela
