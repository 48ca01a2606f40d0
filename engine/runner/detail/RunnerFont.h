#pragma once

#include <memory>

#include "engine/render/Font.h"

namespace engine::detail {

// The default UI font for a runner, or null when not wanted or not loadable: a missing font costs the UI its
// text, never the run (the warning says so once).
std::shared_ptr<Font> LoadRunnerFont(bool wanted);

}  // namespace engine::detail
