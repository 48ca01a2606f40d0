/*
 * Holds the non-template parts of the bus: numbering signal types and removing a subscription
 * through its type-erased slot list.
 */
#include "engine/signals/SignalBus.h"

#include <atomic>

namespace engine {

size_t SignalBus::NextTypeNumber() {
    static std::atomic<size_t> next{0};
    // The counter is shared by all buses, so a bus that declares only type 5 still gets six array
    // entries.
    return next++;
}

void SignalBus::Unsubscribe(std::type_index type, const Connection& connection) {
    auto it = slots.find(type);
    if (it == slots.end()) {
        throw SignalException("Unsubscribing from a signal that is not declared on the signal bus");
    }
    if (!it->second->Remove(connection)) {
        throw SignalException("The subscription to signal '" + std::string(it->second->name) +
                              "' does not exist");
    }
}

}  // namespace engine
