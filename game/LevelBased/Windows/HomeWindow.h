#pragma once
// The home screen shown before a level. Closing it, by whatever means, is what starts the level.
#include <memory>

#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"
#include "framework/Ui/Window.h"

namespace game {

/// The screen before a level; its template's play control closes it.
class HomeWindow : public corvela::Window {
public:
    static auto Inject() { return engine::di::Members(&HomeWindow::signalBus); }

    /// Fires LevelStarted, before the window fades out.
    void BeforeClosing() override;

private:
    std::shared_ptr<engine::SignalBus> signalBus;
};

}  // namespace game
