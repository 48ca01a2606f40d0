#pragma once
// A synchronous multicast event owned by whoever raises it. Owners keep the Event private and hand out
// Subscribe() through their own methods, so subscribers cannot raise it.
#include <cstddef>
#include <functional>

#include "engine/base/SlotList.h"
#include "engine/base/Subscription.h"

namespace engine {

/// Handlers called in subscription order, by the rules of SlotList (errors included: a throwing handler
/// stops the rest and the exception reaches the caller of Raise). Main thread only.
template <class... Args>
class Event {
public:
    /// Adds `handler`; it stays until the returned subscription is reset or destroyed.
    Subscription Subscribe(std::function<void(Args...)> handler) {
        return Subscription(handlers.Connect(std::move(handler)));
    }

    /// Calls every connected handler in subscription order.
    void Raise(Args... args) { handlers.Emit(args...); }

    /// Number of connected handlers.
    std::size_t HandlerCount() const { return handlers.Count(); }

private:
    SlotList<std::function<void(Args...)>> handlers;
};

}  // namespace engine
