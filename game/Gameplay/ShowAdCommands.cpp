/*
 * Shows the placement's interstitial and waits for it, or finishes at once when the advertiser has
 * none to allow.
 */
#include "game/Gameplay/ShowAdCommands.h"

namespace game {

engine::Task<> ShowAdCommand::Execute() {
    const std::string placement = Placement();
    const int level = levelProvider->CurrentLevelNumber();
    if (!advertiser->HasInterstitialAndNotCapped(placement, level)) co_return;
    co_await advertiser->ShowInterstitialAd(placement);
}

}  // namespace game
