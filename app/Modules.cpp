/*
 * Supplies two things a game container is put together from: the ordered list of module
 * installers, and the instances that describe this particular game. The module list is built on
 * first use and shared from then on. The bindings are made on each call, for whichever container
 * is passed in.
 */
#include "app/Modules.h"

#include "app/Configurables.h"

#include "engine/di/Container.h"

#include "framework/Ads.Fake/FakeAdInstaller.h"
#include "framework/Advertising.ApplovinMax/ApplovinMaxAdsInstaller.h"
#include "framework/Advertising/AdvertisingInstaller.h"
#include "framework/Analytics.AppsFlyerPlatform/AppsFlyerAnalyticsInstaller.h"
#include "framework/Analytics.DebugLog/DebugLogAnalyticsInstaller.h"
#include "framework/Analytics.Facebook/AnalyticsFacebookPlatformInstaller.h"
#include "framework/Analytics.Firebase/FirebaseAnalyticsInstaller.h"
#include "framework/Analytics/AnalyticsInstaller.h"
#include "framework/Configs/Installer/ConfigsModuleInstaller.h"
#include "framework/Core/CoreInstaller.h"
#include "framework/Input/InputInstaller.h"
#include "framework/Saves/SavesInstaller.h"
#include "framework/Sounds/SoundModule.h"
#include "framework/Ui/UiInstaller.h"
#include "framework/Wallet/WalletInstaller.h"
#include "game/Game.Analytics/GameAnalyticsInstaller.h"
#include "game/Game.Flow/GameFlowInstaller.h"
#include "game/Gameplay/DrowselInstaller.h"
#include "game/LevelBased/LevelBasedInstaller.h"
#include "game/LevelFlow/LevelFlowTable.h"

namespace app {

const corvela::ModuleRegistry& AutoInstalledModules() {
    // The lambda runs once, on the first call, and C++ makes that safe across threads. Later calls
    // return the same object, so callers can keep the reference while the program runs; being
    // const, it can't gain modules afterwards.
    static const corvela::ModuleRegistry registry = [] {
        corvela::ModuleRegistry r;
        // Discovery order: the module table's order. Modules join here as they are built.
        r.Register<corvela::CoreInstaller>("Corvela.Core");
        r.Register<corvela::ConfigsModuleInstaller>("Corvela.Configs");
        r.Register<corvela::AnalyticsInstaller>("Corvela.Analytics");
        r.Register<game::GameAnalyticsInstaller>("Game.Analytics");
        r.Register<corvela::SavesInstaller>("Corvela.Saves");
        r.Register<corvela::UiInstaller>("Corvela.Ui");
        r.Register<corvela::WalletInstaller>("Corvela.Wallet");
        r.Register<orvane::InputInstaller>("Orvane.Input");
        r.Register<game::GameFlowInstaller>("Game.Flow");
        r.Register<game::LevelBasedInstaller>("Game.LevelBased");
        r.Register<corvela::SoundModule>("Corvela.Sound");
        r.Register<corvela::AdvertisingInstaller>("Corvela.Advertising");
        r.Register<corvela::AppsFlyerAnalyticsInstaller>("Corvela.Analytics.AppsFlyer");
        r.Register<corvela::AnalyticsFacebookPlatformInstaller>("Corvela.Analytics.Facebook");
        r.Register<corvela::FirebaseAnalyticsInstaller>("Corvela.Analytics.Firebase");
        r.Register<corvela::ApplovinMaxAdsInstaller>("Corvela.Advertising.ApplovinMax");
        r.Register<corvela::FakeAdInstaller>("Corvela.Advertising.FakeAds");
        r.Register<game::DrowselInstaller>("Game.Drowsel");
        // The last entry, so it comes after the other analytics platforms in discovery order.
        // Inserting or moving a line changes that order for the modules after it.
        r.Register<corvela::DebugLogAnalyticsInstaller>("Corvela.Analytics.DebugLog");
        return r;
    }();
    return registry;
}

void BindGameComposition(engine::di::Container& container) {
    container.BindInstance(game::DrowselLevelFlowTable());
    // A new registry for each call, so containers don't share one. It is filled before it is
    // bound, so whoever resolves it finds the config classes already listed.
    auto configurables = std::make_shared<corvela::ConfigurableRegistry>();
    RegisterConfigurables(*configurables);
    container.BindInstance(configurables);
}

}  // namespace app
