#pragma once
// The in-game screen while a level runs: a frame for the heads-up pieces its template carries.
#include "framework/Ui/Window.h"

namespace game {

/// The screen during a level; no behaviour of its own.
class GameWindow : public corvela::Window {};

}  // namespace game
