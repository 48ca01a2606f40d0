#pragma once
// The signal bus: declare a signal type, subscribe and unsubscribe handlers, fire synchronously in
// subscription order. Each signal's handlers are a SlotList and follow its rules: a handler added while a
// signal fires first hears the next firing; a handler removed while it fires is not called again, not even
// later in the same firing; a handler's exception stops the firing and reaches the firer. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/SlotList.h"
#include "engine/base/Subscription.h"
#include "engine/base/TypeName.h"

namespace engine {

/// Firing or subscribing to an undeclared signal, or removing a subscription that does not exist.
class SignalException : public std::logic_error {
public:
    using std::logic_error::logic_error;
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
    Connection Subscribe(std::function<void(const S&)> handler) {
        return Slots<S>(false)->handlers.Connect(std::move(handler));
    }
    /// Subscribe, with a handle that unsubscribes when it goes away.
    template <class S>
    Subscription SubscribeScoped(std::function<void(const S&)> handler) {
        return Subscription(Subscribe<S>(std::move(handler)));
    }
    /// Removes a subscription of S; throws SignalException when S is not declared or `connection` is not
    /// a live subscription of S. (Disconnecting the connection itself removes it without the check.)
    template <class S>
    void Unsubscribe(const Connection& connection) {
        Unsubscribe(typeid(S), connection);
    }
    void Unsubscribe(std::type_index type, const Connection& connection);

    /// Calls every handler of S, in subscription order, before returning. Throws SignalException when S is
    /// not declared.
    template <class S>
    void Fire(const S& signal) {
        Slots<S>(false)->handlers.Emit(signal);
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
        virtual bool Remove(const Connection& connection) = 0;
        virtual size_t Live() const = 0;
        std::string_view name;
    };
    template <class S>
    struct TypedSlots final : SlotsBase {
        SlotList<std::function<void(const S&)>> handlers;
        bool Remove(const Connection& connection) override { return handlers.Disconnect(connection); }
        size_t Live() const override { return handlers.Count(); }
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
};

}  // namespace engine
