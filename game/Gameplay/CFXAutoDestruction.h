#pragma once
// Removes a particle effect's object once none of its particles is alive any more.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

/// Next to a particle system: every 0.5 s (scaled) after being enabled it checks whether the system or one
/// of its children still has live particles; once none has, it deactivates the object (`OnlyDeactivate`)
/// or destroys it. Without a particle system it does nothing. Main thread only.
class CFXAutoDestruction final : public engine::Component {
public:
    /// Set in content.
    bool OnlyDeactivate = false;

protected:
    void OnEnable() override;

private:
    engine::Routine CheckIfAlive();
};

}  // namespace game
