/*
 * Turns the two button actions into drawer moves or a close, and the close into the signal that
 * starts the level.
 */
#include "game/LevelBased/Windows/HomeWindow.h"

#include "framework/Ui.Shared/SlideOutRectangle.h"
#include "game/LevelBased/LevelSignals.h"

namespace game {

HomeWindow::HomeWindow() {
    RegisterAction("Settings", [this] { ToggleSettings(); });
    RegisterAction("Play", [this] { Play(); });
}

void HomeWindow::ToggleSettings() {
    if (settingsPanel != nullptr && !settingsPanel->IsDestroyed())
        settingsPanel->SetSliderState(!settingsPanel->IsCurrentlyOut());
}

void HomeWindow::Play() {
    // A panel that is unset or already destroyed cannot hold play back; the press then goes
    // straight to Close.
    if (settingsPanel != nullptr && !settingsPanel->IsDestroyed() && settingsPanel->IsCurrentlyOut()) {
        settingsPanel->SetSliderState(false);
        return;
    }
    Close();
}

void HomeWindow::BeforeClosing() {
    corvela::Window::BeforeClosing();
    signalBus->Fire(LevelStarted{});
}

}  // namespace game
