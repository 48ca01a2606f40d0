#include "engine/signals/SignalBus.h"

#include <atomic>

namespace engine {

size_t SignalBus::NextTypeNumber() {
    static std::atomic<size_t> next{0};
    return next++;
}

void SignalBus::Unsubscribe(std::type_index type, SubscriptionId id) {
    auto it = slots.find(type);
    if (it == slots.end())
        throw SignalException("Unsubscribing from a signal that is not declared on the signal bus");
    if (!it->second->Remove(id))
        throw SignalException("Subscription " + std::to_string(id) + " to signal '" +
                              std::string(it->second->name) + "' does not exist");
}

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        bus = other.bus;
        type = other.type;
        id = other.id;
        other.bus = nullptr;
        other.id = 0;
    }
    return *this;
}

void ScopedSubscription::Reset() {
    if (bus && id != 0) {
        try {
            bus->Unsubscribe(type, id);
        } catch (...) {
            // The bus already dropped it; a handle going away must not throw.
        }
    }
    bus = nullptr;
    id = 0;
}

}  // namespace engine
