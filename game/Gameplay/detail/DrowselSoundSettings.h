#pragma once
// The gameplay's sound effects asset ("Settings/DrowselSoundSettings"): what a throw, a hit, a character
// waking or falling asleep and a won level sound like. The theme, the tap and the switches' defaults stay
// in the sound module's own settings.
#include <nlohmann/json.hpp>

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

inline void from_json(const nlohmann::json& json, DrowselSoundSettings& settings) {
    const auto read = [&json](const char* key, corvela::Audio& audio) {
        if (auto it = json.find(key); it != json.end() && !it->is_null()) it->get_to(audio);
    };
    read("throw", settings.throwSound);
    read("hit", settings.hit);
    read("wake", settings.wake);
    read("asleep", settings.asleep);
    read("win", settings.win);
}

}  // namespace game
