/*
 * Keeps one static queue of jobs and one static pointer to the component that drives it. Enqueue
 * stamps each job with the current frame, and the callback that Awake registers hands the frame
 * number to RunQueue, which works from the front.
 */
#include "framework/AsyncTools/NextFrameHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace corvela {

namespace {
struct Job {
    int64_t frame;
    std::function<void()> action;
};
std::deque<Job>& Queue() {
    static std::deque<Job> queue;
    return queue;
}
NextFrameHelper*& Driver() {
    static NextFrameHelper* driver = nullptr;
    return driver;
}
int64_t CurrentFrame() {
    auto* engine = engine::Engine::Current();
    // Without an engine the stamp is 0, so Enqueue still works before start-up.
    return engine ? engine->GetTime().FrameCount() : 0;
}
}  // namespace

void NextFrameHelper::Initialize() {
    if (Driver() && !Driver()->IsDestroyed()) return;
    auto& engine = engine::Engine::RequireCurrent("NextFrameHelper::Initialize");
    auto object = engine::GameObject::Create("NextFrameHelper", engine.GetScenes().GetPersistentScene());
    object->AddComponent<NextFrameHelper>();
}

void NextFrameHelper::Awake() {
    Driver() = this;
    phase = engine::Engine::RequireCurrent("NextFrameHelper").GetLoop().Add(engine::LoopPhase::NextFrame, [] {
        RunQueue(CurrentFrame());
    });
}

void NextFrameHelper::OnDestroy() {
    phase = {};
    // Another instance may have taken over in Awake; its registration must survive this one's end.
    if (Driver() == this) Driver() = nullptr;
}

void NextFrameHelper::Enqueue(std::function<void()> action) {
    Queue().push_back({CurrentFrame(), std::move(action)});
}

void NextFrameHelper::RunQueue(int64_t currentFrame) {
    auto& queue = Queue();
    // Jobs queued now carry this frame's number and so wait for the next frame.
    while (!queue.empty() && queue.front().frame != currentFrame) {
        // The job leaves the queue before it runs, so an action may call Enqueue or Reset, and one
        // that throws is not run again. With stamps 7, 7, 8 and currentFrame 8, two jobs run and
        // the third stays.
        auto job = std::move(queue.front());
        queue.pop_front();
        job.action();
    }
}

size_t NextFrameHelper::Pending() {
    return Queue().size();
}

void NextFrameHelper::Reset() {
    Queue().clear();
    Driver() = nullptr;
}

}  // namespace corvela
