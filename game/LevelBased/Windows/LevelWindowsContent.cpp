/*
 * Ties the names used in content to component types and to the members that content may set.
 * Windows go through corvela::RegisterWindow, while the label and the counter are registered as
 * plain components, each followed by its own injector registration.
 */
#include "game/LevelBased/Windows/LevelWindowsContent.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "framework/Ui.Shared/SlideOutRectangle.h"
#include "framework/Ui/UiContent.h"
#include "game/LevelBased/Windows/GameWindow.h"
#include "game/LevelBased/Windows/HomeWindow.h"
#include "game/LevelBased/Windows/LevelCompletedWindow.h"
#include "game/LevelBased/Windows/LevelFailedWindow.h"
#include "game/LevelBased/Windows/LevelNumberCounter.h"
#include "game/LevelBased/Windows/LevelNumberLabel.h"
#include "game/LevelBased/Windows/ReviveWindow.h"

namespace game {

void RegisterLevelWindows(engine::ComponentRegistry& registry) {
    corvela::RegisterWindow<HomeWindow>(registry, "HomeWindow")
        .Field("settingsPanel", &HomeWindow::settingsPanel);
    corvela::RegisterWindow<GameWindow>(registry, "GameWindow");
    corvela::RegisterWindow<LevelCompletedWindow>(registry, "LevelCompletedWindow");
    corvela::RegisterWindow<LevelFailedWindow>(registry, "LevelFailedWindow");
    // The time set here is the full length of the offer, since Start copies it to startTime: with
    // 5, the fill is 3 / 5 = 0.6 after two seconds.
    corvela::RegisterWindow<ReviveWindow>(registry, "ReviveWindow")
        .Field("time", &ReviveWindow::time)
        .Field("secondsLabel", &ReviveWindow::secondsLabel)
        .Field("fillImage", &ReviveWindow::fillImage)
        .Field("reviveButton", &ReviveWindow::reviveButton);
    registry.Register<LevelNumberLabel>("LevelNumberLabel").Field("prefix", &LevelNumberLabel::prefix);
    // OnEnable returns early without a levelProvider, so a label that was not injected keeps its
    // template text.
    engine::di::ComponentInjectors::Register<LevelNumberLabel>();
    registry.Register<LevelNumberCounter>("LevelNumberCounter");
    engine::di::ComponentInjectors::Register<LevelNumberCounter>();
}

}  // namespace game
