#pragma once
// The saved ad switch: restored from the component "Ads" and written back with every save.
#include <chrono>
#include <memory>

#include "engine/di/Inject.h"
#include "framework/Advertising/IAdDisabler.h"
#include "framework/Saves/AdDisableSaveData.h"
#include "framework/Saves/SaveableComponent.h"

namespace corvela {

/// False until a save is applied; nothing in the game changes it afterwards. Main thread only.
class AdDisabler final : public IAdDisabler, public SaveableComponent<AdDisableSaveData> {
public:
    using Interfaces = engine::di::TypeList<IAdDisabler, ISaveable<AdDisableSaveData>, ISaveable<>>;
    static auto Inject() { return SaveableComponent<AdDisableSaveData>::Inject(); }

    bool ShouldDisableAds() const override { return shouldDisableAds; }

    std::shared_ptr<AdDisableSaveData> Serialize() const override;
    void Deserialize(const AdDisableSaveData& save,
                     std::chrono::system_clock::time_point lastSaveTime) override;

private:
    bool shouldDisableAds = false;
};

}  // namespace corvela
