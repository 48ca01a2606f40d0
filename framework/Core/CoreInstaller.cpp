/*
 * Resolves SignalBus while installing, which works because AppContext binds it before any module
 * installs, and declares StartApp on it for AppRoot to fire later.
 */
#include "framework/Core/CoreInstaller.h"

#include "engine/di/SceneBindings.h"
#include "engine/signals/SignalBus.h"
#include "framework/Core/CoroutineProvider.h"
#include "framework/Core/StartApp.h"

namespace corvela {

void CoreInstaller::InstallBindings() {
    Container->Bind<CoroutineProvider>()
        .FromMethod<CoroutineProvider>(engine::di::NewComponentOnNewGameObject<CoroutineProvider>())
        .AsSingle();
    Container->Resolve<engine::SignalBus>()->DeclareSignal<StartApp>();
}

}  // namespace corvela
