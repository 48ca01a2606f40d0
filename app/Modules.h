#pragma once
// The modules of this application, in discovery order, and what they need from the app that composes them.
#include "engine/di/Fwd.h"
#include "framework/Core/ModuleRegistry.h"

namespace app {

/// Every module marked for automatic installation, in the order of the module table.
const corvela::ModuleRegistry& AutoInstalledModules();

/// Binds into the application context what joins the modules to each other: the level flow table and the
/// config classes the configs module fills.
void BindGameComposition(engine::di::Container& container);

}  // namespace app
