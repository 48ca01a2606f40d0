#pragma once
// A synchronous multicast event owned by whoever raises it. Owners keep the Event private and hand out
// Subscribe() through their own methods, so subscribers cannot raise it.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

/// Handlers called in subscription order; main thread only.
template <class... Args>
class Event {
public:
    /// Adds `handler`; it stays until the returned subscription is reset or destroyed.
    Subscription Subscribe(std::function<void(Args...)> handler) {
        if (raising == 0) Compact();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slots.push_back(slot);
        return Subscription(std::weak_ptr<detail::SubscriptionSlot>(slot));
    }

    /// Calls every connected handler in subscription order. Handlers added while raising wait for the
    /// next Raise; handlers removed while raising are skipped. A throwing handler stops the rest and the
    /// exception reaches the caller.
    void Raise(Args... args) {
        const size_t count = slots.size();
        ++raising;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->raising == 0) self->Compact();
            }
        } guard{this};
        for (size_t i = 0; i < count; ++i) {
            auto slot = slots[i];  // keeps the handler alive if it unsubscribes itself
            if (slot->connected) slot->handler(args...);
        }
    }

    /// Number of connected handlers.
    size_t HandlerCount() const {
        return static_cast<size_t>(
            std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s->connected; }));
    }

private:
    struct Slot : detail::SubscriptionSlot {
        std::function<void(Args...)> handler;
    };

    void Compact() {
        std::erase_if(slots, [](const auto& s) { return !s->connected; });
    }

    std::vector<std::shared_ptr<Slot>> slots;
    int raising = 0;
};

}  // namespace engine
