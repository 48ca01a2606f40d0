/*
 * Signals before closing; isClosing is already set when handlers run, so a Restart call from one
 * of them does nothing.
 */
#include "game/LevelBased/Windows/LevelFailedWindow.h"

#include "game/LevelBased/LevelSignals.h"

namespace game {

LevelFailedWindow::LevelFailedWindow() {
    RegisterAction("Restart", [this] { Restart(); });
}

void LevelFailedWindow::Restart() {
    if (isClosing) return;
    isClosing = true;
    signalBus->Fire(LevelFailed{});
    Close();
}

}  // namespace game
