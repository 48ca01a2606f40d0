#pragma once
// A handle on one registration (an event handler, a frame-loop callback). The registration ends when
// the handle is reset or destroyed; a handle may safely outlive whatever it registered with.
#include <memory>

namespace engine {

namespace detail {
/// Shared between a registration's owner and its handle; the owner skips slots no longer connected.
struct SubscriptionSlot {
    virtual ~SubscriptionSlot() = default;
    bool connected = true;
};
}  // namespace detail

/// Move-only owner of one registration; disconnects on destruction. Main thread only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    /// Wraps the owner's slot; used by the classes that hand out subscriptions.
    explicit Subscription(std::weak_ptr<detail::SubscriptionSlot> slot) : slot(std::move(slot)) {}
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            slot = std::move(other.slot);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Ends the registration now; later calls do nothing. Safe inside the callback itself.
    void Reset() {
        if (auto s = slot.lock()) s->connected = false;
        slot.reset();
    }
    /// Lets the registration live on without this handle, until its owner goes away.
    void Release() { slot.reset(); }
    /// True while the registration exists and this handle still controls it.
    bool IsConnected() const {
        auto s = slot.lock();
        return s && s->connected;
    }

private:
    std::weak_ptr<detail::SubscriptionSlot> slot;
};

}  // namespace engine
