/*
 * Binds a single Analytics instance under its own type and its interfaces.
 */
#include "framework/Analytics/AnalyticsInstaller.h"

#include "framework/Analytics/Analytics.h"

namespace corvela {

void AnalyticsInstaller::InstallBindings() {
    Container->BindInterfacesAndSelfTo<Analytics>().AsSingle();
}

}  // namespace corvela
