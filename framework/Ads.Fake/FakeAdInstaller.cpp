/*
 * Checks for an existing IAdProvider binding first, so a real provider bound earlier stays in
 * place.
 */
#include "framework/Ads.Fake/FakeAdInstaller.h"

#include "framework/Ads.Fake/FakeAdProvider.h"

namespace corvela {

void FakeAdInstaller::InstallBindings() {
    if (Container->HasBinding<IAdProvider>()) return;
    Container->Bind<IAdProvider>().To<FakeAdProvider>().AsSingle();
}

}  // namespace corvela
