#pragma once
// Tap sound on every value change of the toggle on the same object.
#include "TapSound.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Plays the tap whenever its toggle changes. Needs an engine::Toggle on the same object.
class TapSoundToggle final : public TapSound {
public:
    static auto Inject() { return engine::di::Members(&TapSoundToggle::gameSounds); }

protected:
    /// Finds the toggle and listens to it; throws std::logic_error when the object has none.
    void Awake() override;
};

}  // namespace corvela
