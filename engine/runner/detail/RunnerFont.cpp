/*
 * Turns a failed font load into a null font and a logged warning, so callers test the pointer
 * instead of catching exceptions.
 */
#include "engine/runner/detail/RunnerFont.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace engine::detail {

std::shared_ptr<Font> LoadRunnerFont(bool wanted) {
    if (!wanted) return nullptr;
    try {
        return Font::LoadDefault();
    } catch (const std::exception& e) {
        Log::Warning(std::string("<color=yellow>Runner: no font, UI text is not drawn: ") + e.what() +
                     "</color>");
        return nullptr;
    }
}

}  // namespace engine::detail
