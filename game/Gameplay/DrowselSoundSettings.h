#pragma once
// The gameplay's sound settings asset. It adds nothing to the sound framework's settings record; until that
// module is part of the build it stands alone.
#include <nlohmann/json.hpp>

namespace game {

/// Loaded from "Settings/DrowselSoundSettings".
struct DrowselSoundSettings {};
inline void from_json(const nlohmann::json&, DrowselSoundSettings&) {}

}  // namespace game
