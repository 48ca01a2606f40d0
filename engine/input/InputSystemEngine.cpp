// The Engine-bound constructor, kept apart so that the rest of the library needs no engine.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputSystem::InputSystem(Engine& engine)
    : InputSystem(InputSystemDesc{[&engine] { return engine.GetTime().RealtimeSinceStartup(); }}) {
    loopCallback = engine.GetLoop().Add(LoopPhase::Input, [this] { Update(); });
}

}  // namespace engine
