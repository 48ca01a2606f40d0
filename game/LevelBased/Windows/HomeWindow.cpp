#include "game/LevelBased/Windows/HomeWindow.h"

#include "game/LevelBased/LevelSignals.h"

namespace game {

void HomeWindow::BeforeClosing() {
    corvela::Window::BeforeClosing();
    signalBus->Fire(LevelStarted{});
}

}  // namespace game
