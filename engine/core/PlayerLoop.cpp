/*
 * Keeps one list of callbacks per frame phase and runs a phase's list on request, catching errors
 * around each callback so that one failure does not keep the rest from running.
 */
#include "engine/core/PlayerLoop.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

const char* LoopPhaseName(LoopPhase phase) {
    switch (phase) {
        case LoopPhase::Input:
            return "Input";
        case LoopPhase::FixedUpdate:
            return "FixedUpdate";
        case LoopPhase::Update:
            return "Update";
        case LoopPhase::Routines:
            return "Routines";
        case LoopPhase::NextFrame:
            return "NextFrame";
        case LoopPhase::PostedWork:
            return "PostedWork";
        case LoopPhase::LateUpdate:
            return "LateUpdate";
        case LoopPhase::EndOfFrameDestroy:
            return "EndOfFrameDestroy";
        case LoopPhase::Render:
            return "Render";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

Subscription PlayerLoop::Add(LoopPhase phase, std::function<void()> callback, int order) {
    // The enumerator's value is the array index, so LoopPhaseCount must grow with the enum;
    // Render, the last one, uses index 8 of 9.
    return Subscription(phases[static_cast<size_t>(phase)].Connect(std::move(callback), order));
}

void PlayerLoop::Run(LoopPhase phase) {
    phases[static_cast<size_t>(phase)].ForEach([](std::function<void()>& callback) {
        try {
            callback();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    });
}

size_t PlayerLoop::CallbackCount(LoopPhase phase) const {
    return phases[static_cast<size_t>(phase)].Count();
}

}  // namespace engine
