#pragma once
// The start-up flow module: the splash, the game-started awaiter and the StartApp sequence.
#include "framework/Core/ModuleInstaller.h"

namespace game {

class GameFlowInstaller : public corvela::ModuleInstaller {
public:
    std::string Name() const override { return "Game.Flow"; }
    std::shared_ptr<corvela::IModuleInitializer> ModuleInitializer() override {
        return std::make_shared<corvela::EmptyModuleInitializer>();
    }
    void InstallBindings() override;
};

}  // namespace game
