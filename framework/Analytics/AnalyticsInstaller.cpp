#include "framework/Analytics/AnalyticsInstaller.h"

#include "framework/Analytics/Analytics.h"

namespace corvela {

void AnalyticsInstaller::InstallBindings() {
    Container->BindInterfacesTo<Analytics>().AsSingle();
}

}  // namespace corvela
