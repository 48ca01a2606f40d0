#pragma once
// The gameplay's sound effects asset ("Settings/DrowselSoundSettings"): what a throw, a hit, a character
// waking or falling asleep and a won level sound like. The theme, the tap and the switches' defaults stay
// in the sound module's own settings.
#include "engine/resources/ContentFwd.h"

#include "framework/Sounds/Audio.h"

namespace game {

/// Content-authored; every member is optional in the asset (absent: silent).
struct DrowselSoundSettings {
    corvela::Audio throwSound;
    corvela::Audio hit;
    corvela::Audio wake;
    corvela::Audio asleep;
    corvela::Audio win;
};

/// Reads {"throw", "hit", "wake", "asleep", "win"}, each a sound effect.
void ReadContent(engine::ContentObject& content, DrowselSoundSettings& settings);

}  // namespace game
