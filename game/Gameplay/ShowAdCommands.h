#pragma once
// The level-end interstitials: after the player leaves a result screen, an interstitial when the
// advertiser allows one for the placement at the current level, waited for before the sequence goes on.
#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "framework/Advertising/IAdvertiser.h"
#include "framework/Commands/Command.h"
#include "game/LevelBased/ILevelProvider.h"

namespace game {

/// Asks the advertiser for Placement() at the current level number and waits for the show it allows;
/// whatever the show's result, the sequence goes on.
class ShowAdCommand : public corvela::Command {
public:
    static auto Inject() {
        return engine::di::Members(&ShowAdCommand::advertiser, &ShowAdCommand::levelProvider);
    }
    engine::Task<> Execute() override;

protected:
    virtual std::string Placement() const = 0;

private:
    std::shared_ptr<corvela::IAdvertiser> advertiser;
    std::shared_ptr<ILevelProvider> levelProvider;
};

/// First of the LevelCompleted sequence: the level number is still the completed level's.
class ShowLevelCompletedAdCommand final : public ShowAdCommand {
public:
    static auto Inject() { return ShowAdCommand::Inject(); }

protected:
    std::string Placement() const override { return "LevelCompleted"; }
};

/// First of the LevelFailed sequence.
class ShowLevelFailedAdCommand final : public ShowAdCommand {
public:
    static auto Inject() { return ShowAdCommand::Inject(); }

protected:
    std::string Placement() const override { return "LevelFailed"; }
};

}  // namespace game
