/*
 * Binds the advertising services as single instances and declares their signals on the bus. The
 * bus is resolved while bindings are still being installed, so it must be bound before this module
 * runs.
 */
#include "framework/Advertising/AdvertisingInstaller.h"

#include "engine/signals/SignalBus.h"
#include "framework/Advertising/AdCapping.h"
#include "framework/Advertising/AdDisabler.h"
#include "framework/Advertising/AdsInfoProvider.h"
#include "framework/Advertising/Advertiser.h"
#include "framework/Advertising/AdvertisingSignals.h"
#include "framework/Advertising/TimeProvider.h"

namespace corvela {

void AdvertisingInstaller::InstallBindings() {
    auto& c = *Container;
    // Bound under each interface it lists, which includes IInitializable; that is how the
    // container comes to call Initialize() and start the provider.
    c.BindInterfacesTo<Advertiser>().AsSingle();
    // A run on a virtual clock brings its own clock.
    if (!c.HasBinding<ITimeProvider>()) c.Bind<ITimeProvider>().To<TimeProvider>().AsSingle();
    // The ISaveable interfaces must be bound along with IAdDisabler, to the same instance, so that
    // the restored switch is the one the advertiser reads.
    c.BindInterfacesTo<AdDisabler>().AsSingle();
    c.Bind<IAdsInfoProvider>().To<AdsInfoProvider>().AsSingle();
    c.Bind<IAdCapping>().To<AdCapping>().AsSingle();

    auto bus = c.Resolve<engine::SignalBus>();
    bus->DeclareSignal<RewardedAdWatched>();
    bus->DeclareSignal<RewardedAdRequested>();
    bus->DeclareSignal<RewardedAdStarted>();
    bus->DeclareSignal<InterstitialAdWatched>();
    bus->DeclareSignal<InterstitialAdStarted>();
    bus->DeclareSignal<InterstitialAdRequested>();
    bus->DeclareSignal<BannerRequested>();
    bus->DeclareSignal<BannerStarted>();
    bus->DeclareSignal<BannerWatched>();
}

}  // namespace corvela
