/*
 * Binds UiBuilder in the container, so that all users share one.
 */
#include "framework/Ui/UiInstaller.h"

#include "framework/Ui/UiBuilder.h"

namespace corvela {

void UiInstaller::InstallBindings() {
    Container->Bind<UiBuilder>().AsSingle();
}

}  // namespace corvela
