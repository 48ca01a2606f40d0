#include "engine/core/PlayerLoop.h"

#include <algorithm>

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
    return "?";
}

Subscription PlayerLoop::Add(LoopPhase phase, std::function<void()> callback, int order) {
    auto& list = phases[static_cast<size_t>(phase)];
    if (list.running == 0) std::erase_if(list.entries, [](const auto& e) { return !e->connected; });
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->order = order;
    entry->sequence = nextSequence++;
    // Keep the list sorted by (order, sequence); new entries go after their equals.
    auto at = std::upper_bound(list.entries.begin(), list.entries.end(), entry,
                               [](const auto& a, const auto& b) { return a->order < b->order; });
    if (list.running > 0) {
        // Inserting would shift the running pass; park it at the end and sort once the pass is over.
        list.entries.push_back(entry);
        list.dirty = true;
    } else {
        list.entries.insert(at, entry);
    }
    return Subscription(std::weak_ptr<detail::SubscriptionSlot>(entry));
}

void PlayerLoop::Run(LoopPhase phase) {
    auto& list = phases[static_cast<size_t>(phase)];
    if (list.entries.empty()) return;
    const size_t count = list.entries.size();
    ++list.running;
    for (size_t i = 0; i < count; ++i) {
        auto entry = list.entries[i];  // a callback may end its own subscription
        if (!entry->connected) continue;
        try {
            entry->callback();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    --list.running;
    if (list.running == 0) {
        std::erase_if(list.entries, [](const auto& e) { return !e->connected; });
        if (list.dirty) {
            std::stable_sort(list.entries.begin(), list.entries.end(), [](const auto& a, const auto& b) {
                return a->order != b->order ? a->order < b->order : a->sequence < b->sequence;
            });
            list.dirty = false;
        }
    }
}

size_t PlayerLoop::CallbackCount(LoopPhase phase) const {
    const auto& list = phases[static_cast<size_t>(phase)];
    return static_cast<size_t>(
        std::count_if(list.entries.begin(), list.entries.end(), [](const auto& e) { return e->connected; }));
}

}  // namespace engine
