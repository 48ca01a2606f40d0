#pragma once
// Tap sound on every click of the button on the same object.
#include "TapSound.h"
#include "engine/di/Inject.h"

namespace corvela {

/// Plays the tap on its button's click. Needs an engine::Button on the same object.
class TapSoundButton final : public TapSound {
public:
    static auto Inject() { return engine::di::Members(&TapSoundButton::gameSounds); }

protected:
    /// Finds the button and listens to it; throws std::logic_error when the object has none.
    void Awake() override;
};

}  // namespace corvela
