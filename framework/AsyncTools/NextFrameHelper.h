#pragma once
// The next-frame queue: jobs stamped with the frame they were queued in run in the first frame update
// after it. Driven once per frame by a hidden, persistent scene component. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"

namespace corvela {

class NextFrameHelper : public engine::Component {
public:
    /// Creates the hidden persistent object that drives the queue (once per engine run).
    static void Initialize();
    /// Appends `action`, stamped with the current frame number.
    static void Enqueue(std::function<void()> action);
    /// Runs the jobs queued before the current frame, in order (the engine's NextFrame phase calls it).
    static void RunQueue(int64_t currentFrame);
    /// Jobs waiting (tests).
    static size_t Pending();
    /// Drops every job and the driver (tests that make a fresh engine).
    static void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription phase;
};

}  // namespace corvela
