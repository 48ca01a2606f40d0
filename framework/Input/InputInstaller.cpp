/*
 * Binds the pointer provider, joystick and debug hot keys as single instances; the provider is
 * bound by its interfaces only.
 */
#include "framework/Input/InputInstaller.h"

#include "framework/Input/HotKeyDebug.h"
#include "framework/Input/InputProvider.h"
#include "framework/Input/Joystick.h"

namespace orvane {

void InputInstaller::InstallBindings() {
    Container->BindInterfacesTo<InputProvider>().AsSingle();
    Container->BindInterfacesAndSelfTo<Joystick>().AsSingle();
    Container->BindInterfacesAndSelfTo<HotKeyDebug>().AsSingle();
}

}  // namespace orvane
