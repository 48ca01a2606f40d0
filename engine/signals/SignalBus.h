#pragma once
// The signal bus: declare a signal type, subscribe and unsubscribe handlers, fire synchronously in
// subscription order. A handler added while a signal fires first hears the next firing; a handler removed
// while it fires is not called again, not even later in the same firing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/TypeName.h"

namespace engine {

/// Firing or subscribing to an undeclared signal, or removing a subscription that does not exist.
class SignalException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class SignalBus;

/// Identifies one subscription; 0 is "none".
using SubscriptionId = std::uint64_t;

/// Removes its subscription when destroyed (or on Reset). Movable, not copyable. Must not outlive its bus.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(SignalBus* bus, std::type_index type, SubscriptionId id)
        : bus(bus), type(type), id(id) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept { *this = std::move(other); }
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }
    void Reset();

private:
    SignalBus* bus = nullptr;
    std::type_index type = typeid(void);
    SubscriptionId id = 0;
};

class SignalBus {
public:
    /// Makes signal type S known to the bus. Declaring twice is harmless.
    template <class S>
    void DeclareSignal() {
        Slots<S>(true);
    }
    template <class S>
    bool IsDeclared() const {
        return FindSlots(typeid(S)) != nullptr;
    }

    /// Adds `handler` after the existing ones. Throws SignalException when S is not declared.
    template <class S>
    SubscriptionId Subscribe(std::function<void(const S&)> handler) {
        auto* slots = Slots<S>(false);
        SubscriptionId id = ++lastId;
        slots->handlers.push_back({id, std::move(handler)});
        return id;
    }
    /// Subscribe, with a handle that unsubscribes when it goes away.
    template <class S>
    [[nodiscard]] ScopedSubscription SubscribeScoped(std::function<void(const S&)> handler) {
        return ScopedSubscription(this, typeid(S), Subscribe<S>(std::move(handler)));
    }
    /// Removes a subscription; throws SignalException when it does not exist.
    template <class S>
    void Unsubscribe(SubscriptionId id) {
        Unsubscribe(typeid(S), id);
    }
    void Unsubscribe(std::type_index type, SubscriptionId id);

    /// Calls every handler of S, in subscription order, before returning. Throws SignalException when S is
    /// not declared; a handler's exception propagates to the caller and stops the firing.
    template <class S>
    void Fire(const S& signal) {
        auto* slots = Slots<S>(false);
        FireGuard guard(*slots);
        // Handlers appended during the firing are outside `count`, so they wait for the next firing.
        const size_t count = slots->handlers.size();
        for (size_t i = 0; i < count; ++i) {
            auto& entry = slots->handlers[i];
            if (entry.id != 0) entry.handler(signal);
        }
    }
    template <class S>
    void Fire() {
        Fire(S{});
    }

    /// Number of live subscriptions of S.
    template <class S>
    size_t SubscriberCount() const {
        auto* slots = FindSlots(typeid(S));
        if (!slots) return 0;
        return slots->Live();
    }

private:
    struct SlotsBase {
        virtual ~SlotsBase() = default;
        virtual bool Remove(SubscriptionId id) = 0;
        virtual size_t Live() const = 0;
        virtual void Compact() = 0;
        std::string_view name;
        int firing = 0;
        bool dirty = false;
    };
    template <class S>
    struct TypedSlots final : SlotsBase {
        struct Entry {
            SubscriptionId id;
            std::function<void(const S&)> handler;
        };
        std::vector<Entry> handlers;
        bool Remove(SubscriptionId id) override {
            for (auto& e : handlers) {
                if (e.id == id) {
                    e.id = 0;
                    if (firing > 0) {
                        dirty = true;
                    } else {
                        Compact();
                    }
                    return true;
                }
            }
            return false;
        }
        size_t Live() const override {
            size_t n = 0;
            for (auto& e : handlers) n += e.id != 0;
            return n;
        }
        void Compact() override {
            std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
            dirty = false;
        }
    };
    struct FireGuard {
        explicit FireGuard(SlotsBase& s) : slots(s) { ++slots.firing; }
        ~FireGuard() {
            if (--slots.firing == 0 && slots.dirty) slots.Compact();
        }
        SlotsBase& slots;
    };

    // Every signal type gets a small process-wide number on first use, so a firing finds its handlers
    // with one array access instead of a hash lookup.
    static size_t NextTypeNumber();
    template <class S>
    static size_t TypeNumber() {
        static const size_t number = NextTypeNumber();
        return number;
    }

    template <class S>
    TypedSlots<S>* Slots(bool create) {
        const size_t n = TypeNumber<S>();
        if (n >= byNumber.size() || !byNumber[n]) {
            if (!create)
                throw SignalException("Signal '" + std::string(TypeName<S>()) +
                                      "' is not declared on the signal bus");
            auto typed = std::make_unique<TypedSlots<S>>();
            typed->name = TypeName<S>();
            if (n >= byNumber.size()) byNumber.resize(n + 1, nullptr);
            byNumber[n] = typed.get();
            slots.emplace(std::type_index(typeid(S)), std::move(typed));
        }
        return static_cast<TypedSlots<S>*>(byNumber[n]);
    }
    const SlotsBase* FindSlots(std::type_index type) const {
        auto it = slots.find(type);
        return it == slots.end() ? nullptr : it->second.get();
    }

    std::unordered_map<std::type_index, std::unique_ptr<SlotsBase>> slots;
    std::vector<SlotsBase*> byNumber;
    SubscriptionId lastId = 0;
};

}  // namespace engine
