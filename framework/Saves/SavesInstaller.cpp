/*
 * Wires the saves module into the container and checks the version asset it depends on. The
 * resources root chosen at construction is used both by the check and by the bindings, so they
 * look at the same asset. Installing first offers the asset's path to Serialization, then binds
 * the services, and last builds the injector and converter by hand. The converter needs the
 * minimum version, which makes Serialization read the asset during installation.
 */
#include "framework/Saves/SavesInstaller.h"

#include "engine/resources/Resources.h"
#include "framework/Saves/SaveDebugOptions.h"
#include "framework/Saves/SaveWorker.h"
#include "framework/Saves/SaveablesRegistry.h"
#include "framework/Saves/detail/AutoConflictSolver.h"
#include "framework/Saves/detail/DropOlderSavesConverter.h"
#include "framework/Saves/detail/LocalSaveWorker.h"
#include "framework/Saves/detail/SaveContext.h"
#include "framework/Saves/detail/SaveConverter.h"
#include "framework/Saves/detail/SaveHolder.h"
#include "framework/Saves/detail/SaveInjector.h"
#include "framework/Saves/detail/SaveOrigin.h"
#include "framework/Saves/detail/SavePacker.h"
#include "framework/Saves/detail/SaveParser.h"
#include "framework/Saves/detail/SavePipeline.h"
#include "framework/Saves/detail/SaveScheduler.h"
#include "framework/Saves/detail/Saver.h"
#include "framework/Saves/detail/Serialization.h"
#include "framework/Saves/detail/SerializationVersion.h"

namespace corvela {

namespace {

/// Adds the "Enable saves" toggle to the saves' debug options.
class SavesModuleInitializer final : public InjectedModuleInitializer<SavesModuleInitializer> {
public:
    static auto Inject() { return engine::di::Members(&SavesModuleInitializer::debugOptions); }
    // Needs debugOptions injected beforehand; the pointer is null until then.
    void Prepare() override { debugOptions->AddEnableSavesToggle(); }

private:
    std::shared_ptr<SaveDebugOptions> debugOptions;
};

}  // namespace

SavesInstaller::SavesInstaller() : SavesInstaller(engine::Resources::DefaultRoot()) {}

SavesInstaller::SavesInstaller(std::filesystem::path resourcesRoot)
    : resourcesRoot(std::move(resourcesRoot)) {}

std::shared_ptr<IModuleInitializer> SavesInstaller::ModuleInitializer() {
    // Makes a new initializer on each call, with its members still to be injected.
    return std::make_shared<SavesModuleInitializer>();
}

// Gives exactly one result. An asset that is absent leaves the optional empty and is judged by
// FindError, while one that cannot be read or parsed throws and its message becomes the error.
std::vector<ModuleVerificationResult> SavesInstaller::FindModuleErrors() {
    std::optional<SerializationVersion> asset;
    try {
        const engine::Resources resources(resourcesRoot);
        if (resources.Exists(SerializationVersion::ResourcePath))
            asset = SerializationVersion::Load(resources.Resolve(SerializationVersion::ResourcePath));
    } catch (const std::exception& error) {
        return {ModuleVerificationResult::HasError(error.what())};
    }
    if (auto error = SerializationVersion::FindError(asset))
        return {ModuleVerificationResult::HasError(*error)};
    return {ModuleVerificationResult::NoErrors()};
}

void SavesInstaller::InstallBindings() {
    auto& c = *Container;
    {
        // The versions are process-wide and fixed once read: the first reader's asset wins.
        const engine::Resources resources(resourcesRoot);
        // Without an asset the path is left as it was. The result of TrySetAssetPath is ignored
        // because a second install in the same process is legitimate and keeps the versions
        // already read.
        if (resources.Exists(SerializationVersion::ResourcePath))
            Serialization::TrySetAssetPath(resources.Resolve(SerializationVersion::ResourcePath));
    }

    c.Bind<ISaveablesRegistry>().To<SaveablesRegistry>().AsSingle();
    c.Bind<SaveHolder>().AsSingle();
    c.Bind<IAutoConflictSolver>().To<AutoConflictSolver>().AsSingle();
    c.Bind<SavePipeline>().AsSingle();
    c.Bind<ISaver>().To<Saver>().AsSingle();
    c.Bind<ISaveContext>().To<SaveContext>().AsSingle();

    c.BindInterfacesAndSelfTo<SaveScheduler>().AsSingle();

    c.Bind<ISaveWorker>().To<SaveWorker>().AsSingle();
    c.Bind<ISavePacker>().To<SavePacker>().AsSingle();
    c.Bind<ISaveParser>().To<SaveParser>().AsSingle();

    // Both slots use the same worker class, so the id is what tells the two bindings apart for
    // classes that inject them.
    c.Bind<ISaveIoWorker>().To<LocalSaveWorker>().AsSingle().WithId(SaveOriginId(SaveOrigin::Remote));
    c.Bind<ISaveIoWorker>().To<LocalSaveWorker>().AsSingle().WithId(SaveOriginId(SaveOrigin::Local));

    auto injector = std::make_shared<SaveInjector>();
    injector->AutoRegisterSaves();
    c.Bind<ISaveInjector>().FromInstance(injector);

    auto converter = std::make_shared<SaveConverter>();
    // MinimumVersion() reads and fixes the versions for the whole process, so the asset path has
    // to be set above this line; a later TrySetAssetPath returns false.
    converter->AddConverter(std::make_shared<DropOlderSavesConverter>(Serialization::MinimumVersion()));
    c.Bind<ISaveConverter>().FromInstance(converter);

    c.Bind<SaveDebugOptions>().AsSingle();
}

}  // namespace corvela
