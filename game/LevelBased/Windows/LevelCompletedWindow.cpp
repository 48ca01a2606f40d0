/*
 * Signals before closing, with isClosing raised ahead of Fire so that a nested Next call from a
 * handler returns early.
 */
#include "game/LevelBased/Windows/LevelCompletedWindow.h"

#include "game/LevelBased/LevelSignals.h"

namespace game {

LevelCompletedWindow::LevelCompletedWindow() {
    RegisterAction("Next", [this] { Next(); });
}

void LevelCompletedWindow::Next() {
    if (isClosing) return;
    isClosing = true;
    signalBus->Fire(LevelCompleted{});
    Close();
}

}  // namespace game
