#pragma once
// Makes the utility components usable in content files.
#include "engine/resources/ComponentRegistry.h"

namespace corvela {

/// Registers every utility component with its content fields, and the injectable ones with the component
/// injectors.
void RegisterUtilsContent(engine::ComponentRegistry& registry);

}  // namespace corvela
