/*
 * Drives an engine without a window on a virtual clock. Each Step advances the clock, raises
 * beforeFrame, then runs one frame; RunFrames and RunUntil repeat it until their limit or a quit
 * request.
 */
#include "engine/core/HeadlessRunner.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, double frameSeconds)
    : engine(engine), clock(std::make_shared<VirtualFrameClock>()), frameSeconds(1.0 / 60.0) {
    // Goes through the setter so that the constructor rejects zero, negative and non-finite times
    // too.
    SetFrameSeconds(frameSeconds);
    engine.SetClock(clock);
}

void HeadlessRunner::SetFrameSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        throw std::invalid_argument("HeadlessRunner: the frame time " + std::to_string(seconds) +
                                    " is not positive");
    }
    frameSeconds = seconds;
}

void HeadlessRunner::Step() {
    clock->Advance(frameSeconds);
    try {
        beforeFrame.Raise(clock->Now());
    } catch (...) {
        // A throwing handler is logged and the frame still runs.
        Log::Exception(std::current_exception());
    }
    engine.RunFrame(frameSeconds);
}

int HeadlessRunner::RunFrames(int frames) {
    int run = 0;
    while (run < frames) {
        Step();
        ++run;
        if (engine.GetApplication().QuitRequested()) {
            engine.GetApplication().NotifyQuitting();
            break;
        }
    }
    return run;
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // Tested before stepping, so a condition that already holds costs no frame.
    if (done()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        // Tested before the quit request, so success in the quitting frame returns true without
        // NotifyQuitting.
        if (done()) return true;
        if (engine.GetApplication().QuitRequested()) {
            engine.GetApplication().NotifyQuitting();
            return false;
        }
    }
    return false;
}

}  // namespace engine
