#include "framework/Input/InputInstaller.h"

#include "framework/Input/HotKeyDebug.h"
#include "framework/Input/Joystick.h"
#include "framework/Input/detail/InputProvider.h"

namespace orvane {

void InputInstaller::InstallBindings() {
    Container->BindInterfacesTo<InputProvider>().AsSingle();
    Container->BindInterfacesAndSelfTo<Joystick>().AsSingle();
    Container->BindInterfacesAndSelfTo<HotKeyDebug>().AsSingle();
}

}  // namespace orvane
