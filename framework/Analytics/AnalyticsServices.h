#pragma once
// The outside analytics services the framework's modules talk to, bound once for every module that needs
// them.
#include "engine/di/Container.h"

namespace corvela {

/// Unless the application bound them already: the shared analytics outbox in the running app's data folder
/// (kept only, no upload) and the Firebase Analytics service recording into it. Both single instances.
void BindDefaultAnalyticsServices(engine::di::Container& container);

}  // namespace corvela
