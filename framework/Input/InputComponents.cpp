#include "framework/Input/InputComponents.h"

#include "engine/resources/ComponentRegistry.h"

#include "engine/di/ComponentInjectors.h"
#include "framework/Input/detail/InputLogger.h"

namespace orvane {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Register<InputLogger>("InputLogger")
        .Field("logTap", &InputLogger::logTap)
        .Field("logPointer", &InputLogger::logPointer)
        .Field("logPointerMove", &InputLogger::logPointerMove)
        .Field("logDrag", &InputLogger::logDrag)
        .Field("logDragMove", &InputLogger::logDragMove);
    engine::di::ComponentInjectors::Register<InputLogger>();
}

}  // namespace orvane
