#pragma once
// The game's stock effects as descriptions, ready to play or to write out as content JSON and tune.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ParticleSystemDesc.h"

namespace engine {

/// Factory of the stock particle effects. Each call returns a fresh, valid description.
struct ParticlePresets {
    /// Floating "Z" letters above a sleeper: slow, drifting up and sideways, fading in and out. Loops.
    static ParticleSystemDesc SleepingZ();
    /// A bright star burst where a thrown object hits a character; over within a second.
    static ParticleSystemDesc HitStars();
    /// Confetti shot up over the level on completion and fluttering down, with a child of sparkles.
    static ParticleSystemDesc LevelConfetti();

    /// The preset names content may use: "SleepingZ", "HitStars", "LevelConfetti".
    static const std::vector<std::string>& Names();
    /// The preset called `name`, or nothing for an unknown name.
    static std::optional<ParticleSystemDesc> ByName(std::string_view name);
};

}  // namespace engine
