#pragma once
// The level flow: which commands, in which order, each level signal runs. It names the commands of the
// level, gameplay, window and flow modules, so it sits above all of them; the level module runs it when
// it is bound (the app binds it into the application context).
#include <memory>

#include "game/LevelBased/LevelBasedInstaller.h"

namespace engine::di {
class Container;
}  // namespace engine::di

namespace game {

/// Binds every level signal to its command sequence in `c` (whose level signals are declared).
void BindLevelFlowTable(engine::di::Container& c);

/// The table as the level module asks for it.
std::shared_ptr<LevelFlowTable> DrowselLevelFlowTable();

}  // namespace game
