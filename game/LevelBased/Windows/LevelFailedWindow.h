#pragma once
// The screen after a lost level. Its restart button calls Restart(): the signal fires once, however often
// the button is pressed while the window fades out.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Ui/Window.h"

namespace game {

/// The level-failed screen; its template's "Restart" button runs the action "Restart".
class LevelFailedWindow : public corvela::Window {
public:
    static auto Inject() { return engine::di::Members(&LevelFailedWindow::signalBus); }

    LevelFailedWindow();

    /// Fires LevelFailed and closes the window; ignored once the window is closing.
    void Restart();

private:
    std::shared_ptr<engine::SignalBus> signalBus;
    bool isClosing = false;
};

}  // namespace game
