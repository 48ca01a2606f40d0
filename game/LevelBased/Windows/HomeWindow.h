#pragma once
// The home screen shown before a level. Closing it, by whatever means, is what starts the level. Its sound
// switches sit in a drawer that the settings button slides in and out.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Ui/Window.h"

namespace corvela {
class SlideOutRectangle;
}

namespace game {

/// The screen before a level; its template's play control runs "Play", its settings button "Settings".
class HomeWindow : public corvela::Window {
public:
    static auto Inject() { return engine::di::Members(&HomeWindow::signalBus); }

    HomeWindow();

    /// Content: the drawer of the sound switches (none: "Settings" does nothing).
    corvela::SlideOutRectangle* settingsPanel = nullptr;

    /// Slides the switches out, or back in when they are out.
    void ToggleSettings();
    /// Starts the level by closing the window; while the switches are out it only puts them away, so a tap
    /// beside the drawer dismisses it rather than starting the level.
    void Play();
    /// Fires LevelStarted, before the window fades out.
    void BeforeClosing() override;

private:
    std::shared_ptr<engine::SignalBus> signalBus;
};

}  // namespace game
