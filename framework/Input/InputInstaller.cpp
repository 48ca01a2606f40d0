#include "framework/Input/InputInstaller.h"

#include "framework/Input/detail/InputProvider.h"

namespace orvane {

void InputInstaller::InstallBindings() {
    Container->BindInterfacesTo<InputProvider>().AsSingle();
}

}  // namespace orvane
