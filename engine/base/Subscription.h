#pragma once
// Handles on one slot of a SlotList (an event handler, a signal handler, a frame-loop callback): an
// unscoped Connection and a scoped Subscription. One lifetime rule for both: a handle may outlive its
// list and the slot's owner; disconnecting through it then does nothing. Main thread only.
#include <memory>
#include <utility>

namespace engine {

template <class T>
class SlotList;

namespace detail {
/// The part of a slot that its handles share with the list.
struct SlotState {
    bool connected = true;
};
}  // namespace detail

/// Names one slot; copies name the same slot. Dropping it leaves the slot connected.
class Connection {
public:
    Connection() = default;

    /// Ends the slot now (later calls and calls after the list is gone do nothing). Safe inside the slot
    /// itself: a slot disconnected while its list is emitting is not reached again, not even later in
    /// the same emission.
    void Disconnect() const {
        if (auto s = state.lock()) s->connected = false;
    }
    /// True while the slot exists and is connected.
    bool IsConnected() const {
        auto s = state.lock();
        return s && s->connected;
    }
    explicit operator bool() const { return IsConnected(); }

private:
    template <class T>
    friend class SlotList;
    explicit Connection(std::weak_ptr<detail::SlotState> state) : state(std::move(state)) {}

    std::weak_ptr<detail::SlotState> state;
};

/// Move-only owner of one slot; disconnects it when reset, reassigned or destroyed.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(Connection connection) : connection(std::move(connection)) {}
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            connection = std::move(other.connection);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Ends the slot now; later calls do nothing. Safe inside the slot itself.
    void Reset() {
        connection.Disconnect();
        connection = {};
    }
    /// Lets the slot live on without this handle, until its list goes away; returns its connection.
    Connection Release() { return std::exchange(connection, {}); }
    /// True while the slot exists and this handle still controls it.
    bool IsConnected() const { return connection.IsConnected(); }

private:
    Connection connection;
};

}  // namespace engine
