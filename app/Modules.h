#pragma once
// The modules of this application, in discovery order.
#include "framework/Core/ModuleRegistry.h"

namespace app {

/// Every module marked for automatic installation, in the order of the module table.
const corvela::ModuleRegistry& AutoInstalledModules();

}  // namespace app
