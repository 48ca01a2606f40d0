/*
 * Picks the runner for the requested mode and decides what a failed window means. WindowRunner's
 * constructor reports failure by throwing, and that becomes either an error result or a headless
 * fallback.
 */
#include "engine/runner/CreateRunner.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/runner/HeadlessRenderRunner.h"
#include "engine/runner/WindowRunner.h"

namespace engine {

RunnerResult CreateRunner(Engine& engine, const RunnerDesc& desc) {
    RunnerResult result;
    if (desc.mode == RunnerMode::Headless) {
        result.runner = std::make_unique<HeadlessRenderRunner>(engine, desc);
        return result;
    }
    try {
        result.runner = std::make_unique<WindowRunner>(engine, desc);
        return result;
    } catch (const std::exception& e) {
        // Only a visible window is essential; an off-screen run falls through to the headless
        // runner below, with its desc unchanged.
        if (desc.mode == RunnerMode::Window) {
            result.error = std::string("cannot open the window: ") + e.what();
            return result;
        }
        Log::Warning(std::string("<color=yellow>Runner: no GL context for off-screen rendering (") +
                     e.what() + "); running headless with the NullRenderer</color>");
    }
    result.runner = std::make_unique<HeadlessRenderRunner>(engine, desc);
    return result;
}

}  // namespace engine
