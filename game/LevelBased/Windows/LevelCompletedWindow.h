#pragma once
// The screen after a won level. Its continue button calls Next(): the signal fires once, however often
// the button is pressed while the window fades out.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Ui/Window.h"

namespace game {

/// The level-completed screen; its template's "Next" button runs the action "Next".
class LevelCompletedWindow : public corvela::Window {
public:
    static auto Inject() { return engine::di::Members(&LevelCompletedWindow::signalBus); }

    LevelCompletedWindow();

    /// Fires LevelCompleted and closes the window; ignored once the window is closing.
    void Next();

private:
    std::shared_ptr<engine::SignalBus> signalBus;
    bool isClosing = false;
};

}  // namespace game
