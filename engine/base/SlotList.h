#pragma once
// The one dispatch list under every synchronous multicast of the engine (Event, the signal bus, the frame
// loop's phases, the input system's enabled maps). Its rules, relied on by all of them:
//
//   order       slots are reached by ascending `order`, then in connection order
//   adding      a slot connected while the list is emitting is first reached by the next emission (a nested
//               emission started from inside a slot reaches it too, since it begins later)
//   removing    a slot disconnected while the list is emitting is not reached again, not even later in the
//               same emission; its value is destroyed once the outermost emission is over
//   handles     Connect returns a Connection (unscoped); wrap it in a Subscription to end the slot with the
//               handle. Either may outlive the list (see Subscription.h)
//   errors      the list catches nothing: an exception thrown by a slot ends the emission there and reaches
//               the emitter; the list stays consistent and usable (later emissions reach every slot again).
//               An owner that must isolate its slots from each other catches inside its visitor (the frame
//               loop logs and goes on) and says so in its own contract
//
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Subscription.h"

namespace engine {

/// Values of type T (callbacks, or anything an owner visits in turn), each in a slot with a handle.
template <class T>
class SlotList {
public:
    SlotList() = default;
    SlotList(const SlotList&) = delete;
    SlotList& operator=(const SlotList&) = delete;
    SlotList(SlotList&&) noexcept = default;
    SlotList& operator=(SlotList&&) noexcept = default;

    /// Adds `value` after the slots of the same or a lower `order`.
    Connection Connect(T value, int order = 0) {
        if (emitting == 0) Compact();
        auto slot = std::make_shared<Slot>(std::move(value), order);
        if (emitting > 0) {
            // Inserting would shift the running pass: park it at the end, sort once the pass is over.
            unsorted = unsorted || (!slots.empty() && slots.back()->order > order);
            slots.push_back(slot);
        } else {
            auto at = std::upper_bound(slots.begin(), slots.end(), order,
                                       [](int o, const auto& s) { return o < s->order; });
            slots.insert(at, slot);
        }
        return Connection(std::weak_ptr<detail::SlotState>(slot));
    }

    /// Disconnects `connection` when it names a connected slot of this list; false when it does not (it
    /// belongs to another list, was disconnected already, or names nothing).
    bool Disconnect(const Connection& connection) {
        auto state = connection.state.lock();
        if (!state || !state->connected) return false;
        const bool ours = std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s == state; });
        if (!ours) return false;
        state->connected = false;
        state.reset();
        if (emitting == 0) Compact();
        return true;
    }

    /// Calls `visit(value)` for every slot connected when the emission began and still connected when its
    /// turn comes.
    template <class Visit>
    void ForEach(Visit&& visit) {
        const std::size_t count = slots.size();
        ++emitting;
        struct Done {
            SlotList& list;
            ~Done() {
                if (--list.emitting == 0) list.Settle();
            }
        } done{*this};
        for (std::size_t i = 0; i < count; ++i) {
            // Slots live on the heap and leave the vector only between emissions, so this stays valid
            // while a slot connects others (the vector may grow) or disconnects itself.
            Slot* slot = slots[i].get();
            if (slot->connected) visit(slot->value);
        }
    }

    /// Calls every slot with `args` (as lvalues: each slot sees the same arguments).
    template <class... A>
    void Emit(A&&... args) {
        ForEach([&](T& callback) { callback(args...); });
    }

    /// Number of connected slots.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s->connected; }));
    }

    /// Disconnects every slot; their handles then do nothing.
    void DisconnectAll() {
        for (const auto& s : slots) s->connected = false;
        if (emitting == 0) Compact();
    }

private:
    struct Slot : detail::SlotState {
        Slot(T value, int order) : value(std::move(value)), order(order) {}
        T value;
        int order;
    };

    void Compact() {
        std::erase_if(slots, [](const auto& s) { return !s->connected; });
    }
    void Settle() {
        Compact();
        if (unsorted) {
            // Slots parked during the pass come after their equals, which keeps connection order.
            std::stable_sort(slots.begin(), slots.end(),
                             [](const auto& a, const auto& b) { return a->order < b->order; });
            unsorted = false;
        }
    }

    std::vector<std::shared_ptr<Slot>> slots;
    int emitting = 0;
    bool unsorted = false;
};

}  // namespace engine
