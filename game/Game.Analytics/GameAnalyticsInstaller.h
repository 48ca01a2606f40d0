#pragma once
// The game's analytics module ("Game.Analytics"): the level and performance event routers.
#include "framework/Core/ModuleInstaller.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class GameAnalyticsInstaller : public corvela::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Analytics"; }
    corvela::Priority Priority() const override { return corvela::Priority::High; }
    std::shared_ptr<corvela::IModuleInitializer> ModuleInitializer() override {
        return std::make_shared<corvela::EmptyModuleInitializer>();
    }
    void InstallBindings() override;
};

/// Makes the module's scene components (FPSCounter) known to content files and to injection.
void RegisterGameAnalyticsContent(engine::ComponentRegistry& registry);

}  // namespace game
