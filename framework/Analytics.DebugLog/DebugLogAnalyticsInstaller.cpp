/*
 * Registers the debug-log platform as a single shared instance under the common analytics platform
 * interface.
 */
#include "framework/Analytics.DebugLog/DebugLogAnalyticsInstaller.h"

#include "framework/Analytics.DebugLog/DebugLogAnalyticsPlatform.h"

namespace corvela {

void DebugLogAnalyticsInstaller::InstallBindings() {
    Container->Bind<IAnalyticsPlatform>().To<DebugLogAnalyticsPlatform>().AsSingle();
}

}  // namespace corvela
