#pragma once
// Aim points of a level area's cameras.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

/// Set in content; the cameras read MainTarget only.
class CameraTargets final : public engine::Component {
public:
    engine::Transform* MainTarget = nullptr;
    engine::Transform* PickableObjectsView = nullptr;
    engine::Transform* SecurityAlarmInvokerView = nullptr;
};

}  // namespace game
