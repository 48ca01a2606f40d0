/*
 * Copies the ad switch into a fresh save object and back; the save time passed on restoring is
 * ignored.
 */
#include "framework/Advertising/AdDisabler.h"

namespace corvela {

std::shared_ptr<AdDisableSaveData> AdDisabler::Serialize() const {
    return std::make_shared<AdDisableSaveData>(shouldDisableAds);
}

void AdDisabler::Deserialize(const AdDisableSaveData& save, std::chrono::system_clock::time_point) {
    shouldDisableAds = save.ShouldDisable;
}

}  // namespace corvela
