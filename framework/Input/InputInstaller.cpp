#include "framework/Input/InputInstaller.h"

#include "framework/Input/InputProvider.h"

namespace orvane {

void InputInstaller::InstallBindings() {
    Container->BindInterfacesTo<InputProvider>().AsSingle();
}

}  // namespace orvane
