#pragma once
// The phases of one frame and the callbacks other engine systems register in them. Engine::RunFrame
// runs, in this order:
//
//   (start)           time advances; scene loads/unloads requested in earlier frames are carried out
//   Input             input events are delivered (input system callbacks)
//   FixedUpdate       first, Start for components enabled before this point; then 0..n fixed steps from
//                     the time accumulator, each running components' FixedUpdate, then the callbacks
//                     (physics steps and delivers contacts here)
//   Update            components' Update, then the callbacks (per-frame services)
//   Routines          frame-stepped routines advance, then the callbacks
//   NextFrame         the callbacks (the next-frame queue)
//   PostedWork        the main thread's MainThreadQueue is drained, then the callbacks
//   LateUpdate        components' LateUpdate, then the callbacks (save scheduler, cameras)
//   EndOfFrameDestroy objects passed to Object::Destroy are destroyed, then the callbacks
//   Render            the callbacks (renderer)
//
// Within a phase, callbacks run by the rules of SlotList: by ascending `order`, then in registration
// order; added during a phase, first in its next run. Unlike other owners of a SlotList the loop is the
// bottom of the frame, with no caller to hand an error to: a callback that throws is logged and the phase
// goes on. Main thread only.
#include <array>
#include <cstddef>
#include <functional>

#include "engine/base/SlotList.h"
#include "engine/base/Subscription.h"

namespace engine {

/// One phase of the frame, in frame order.
enum class LoopPhase {
    Input,
    FixedUpdate,
    Update,
    Routines,
    NextFrame,
    PostedWork,
    LateUpdate,
    EndOfFrameDestroy,
    Render
};

/// Number of phases.
inline constexpr size_t LoopPhaseCount = 9;

/// The phase's name as written here ("FixedUpdate").
const char* LoopPhaseName(LoopPhase phase);

/// Registered callbacks per phase.
class PlayerLoop {
public:
    /// Adds `callback` to `phase`; it stays until the subscription goes away. In FixedUpdate it runs once
    /// per fixed step.
    Subscription Add(LoopPhase phase, std::function<void()> callback, int order = 0);
    /// Runs the callbacks of `phase` once (the engine calls this; tests may too).
    void Run(LoopPhase phase);
    /// Number of connected callbacks of `phase`.
    size_t CallbackCount(LoopPhase phase) const;

private:
    std::array<SlotList<std::function<void()>>, LoopPhaseCount> phases;
};

}  // namespace engine
