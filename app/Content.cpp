/*
 * Fills the component registry with the types that content can name, and the injector table with
 * those that take injected members. Types registered one by one come first, with their content
 * fields bound to members; whole groups then follow through the registration function of each
 * engine, framework or game area. One call does everything and keeps no state of its own, so a new
 * component has to be added here or in one of the group functions called from here.
 */
#include "app/Content.h"

#include "engine/anim/AnimatorRegistration.h"
#include "engine/audio/AudioComponents.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/SceneContext.h"
#include "engine/fx/FxComponents.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/resources/ComponentRegistry.h"
#include "framework/Ads.Fake/FakeAdsContent.h"
#include "engine/ui/UiComponents.h"
#include "framework/Core/AppRoot.h"
#include "framework/Core/CoroutineProvider.h"
#include "framework/Input/InputComponents.h"
#include "framework/Sounds/SoundComponents.h"
#include "game/Game.Analytics/GameAnalyticsInstaller.h"
#include "framework/Ui.Shared/UiSharedContent.h"
#include "framework/Ui/UiContent.h"
#include "framework/Wallet/WalletContent.h"
#include "framework/Utils/UtilsContent.h"
#include "game/Game.Flow/GameFlowComponents.h"
#include "game/Game.Flow/Splash.h"
#include "game/Gameplay/GameplayContent.h"
#include "game/LevelBased/PrefabArea.h"
#include "game/LevelBased/PrefabLevelParent.h"
#include "game/LevelBased/Windows/LevelWindowsContent.h"

namespace app {

void RegisterContent(engine::ComponentRegistry& registry, engine::Resources& resources) {
    // The string is the name under which the type is registered, separate from the C++ name:
    // renaming the class leaves it alone, while changing the string also means changing the
    // content that uses it. `Field` ties a named content value to a member in the same way.
    registry.Register<engine::di::SceneContext>("SceneContext").Field("installers", &engine::di::SceneContext::installers);
    registry.Register<corvela::AppRoot>("AppRoot");
    registry.Register<corvela::CoroutineProvider>("CoroutineProvider");
    registry.Register<game::InitialSplash>("InitialSplash");
    registry.Register<game::StartSceneLoader>("StartSceneLoader")
        .Field("sceneContext", &game::StartSceneLoader::sceneContext)
        .Field("defaultSceneToLoad", &game::StartSceneLoader::defaultSceneToLoad);
    registry.Register<game::SimpleSplash>("SimpleSplash");
    registry.Register<game::GameSceneChecker>("GameSceneChecker");
    registry.Register<game::PrefabArea>("PrefabArea").Field("areaId", &game::PrefabArea::areaId);
    registry.Register<game::PrefabLevelParent>("PrefabLevelParent")
        .Field("forceRecreateLevel", &game::PrefabLevelParent::forceRecreateLevel);

    engine::RegisterGraphicsComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterUiComponents(registry);
    // The animator is the one group here that needs `resources` as well as the registry.
    engine::RegisterAnimator(registry, resources);
    engine::RegisterAudioComponents(registry);
    engine::RegisterFxComponents(registry);
    game::RegisterGameplayContent(registry);
    corvela::RegisterUiContent(registry);
    corvela::RegisterUiSharedContent(registry);
    corvela::RegisterWalletContent(registry);
    game::RegisterLevelWindows(registry);
    game::RegisterGameAnalyticsContent(registry);
    corvela::RegisterFakeAdsContent(registry);

    // These are static calls that don't go through `registry`: being registered as a component
    // above doesn't make a type injectable, so both types are listed again.
    engine::di::ComponentInjectors::Register<corvela::AppRoot>();
    engine::di::ComponentInjectors::Register<game::PrefabLevelParent>();
    corvela::RegisterSoundComponents(registry);
    orvane::RegisterInputComponents(registry);
    corvela::RegisterUtilsContent(registry);
}

}  // namespace app
