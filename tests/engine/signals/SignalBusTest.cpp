/*
 * Pins down how the signal bus behaves: a signal type must be declared before it is fired or
 * subscribed to, and handlers run inside Fire in the order they subscribed. It also covers
 * subscriptions that change while a signal is being fired, scoped subscriptions, and exceptions
 * thrown by handlers. Handlers record into local variables, which can be checked right after Fire
 * because delivery is synchronous.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/signals/SignalBus.h"

namespace {
struct Ping {
    int value = 0;
};
struct Other {};
}  // namespace

TEST(SignalBus, DeliversInSubscriptionOrderSynchronously) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<std::string> seen;
    bus.Subscribe<Ping>([&](const Ping& p) { seen.push_back("a" + std::to_string(p.value)); });
    bus.Subscribe<Ping>([&](const Ping& p) { seen.push_back("b" + std::to_string(p.value)); });
    bus.Fire(Ping{1});
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"}));
}

TEST(SignalBus, UndeclaredSignalAndMissingSubscriptionAreErrors) {
    engine::SignalBus bus;
    // These two must run before DeclareSignal below, as the missing declaration is what makes them
    // throw.
    EXPECT_THROW(bus.Fire<Ping>(), engine::SignalException);
    EXPECT_THROW(bus.Subscribe<Ping>([](const Ping&) {}), engine::SignalException);
    bus.DeclareSignal<Ping>();
    auto id = bus.Subscribe<Ping>([](const Ping&) {});
    bus.Unsubscribe<Ping>(id);
    EXPECT_THROW(bus.Unsubscribe<Ping>(id), engine::SignalException);
    EXPECT_THROW(bus.Unsubscribe<Other>(id), engine::SignalException);
}

TEST(SignalBus, ChangesDuringFiringApplyToLaterHandlersAndFirings) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    std::vector<std::string> seen;
    engine::Connection second;
    // In the first firing this handler removes the second one before its turn and adds another
    // that has to wait, so only "first" is seen. In the next firing that added handler runs, while
    // the one added during it waits again, giving "first", "added".
    bus.Subscribe<Ping>([&](const Ping&) {
        seen.push_back("first");
        if (second) {
            bus.Unsubscribe<Ping>(second);
            // Cleared so that the next firing skips the removal; unsubscribing the same connection
            // twice throws.
            second = {};
        }
        bus.Subscribe<Ping>([&](const Ping&) { seen.push_back("added"); });
    });
    second = bus.Subscribe<Ping>([&](const Ping&) { seen.push_back("second"); });
    bus.Fire<Ping>();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    bus.Fire<Ping>();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(SignalBus, ScopedSubscriptionUnsubscribesWhenItGoesAway) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    int calls = 0;
    {
        auto sub = bus.SubscribeScoped<Ping>([&](const Ping&) { ++calls; });
        bus.Fire<Ping>();
        EXPECT_EQ(bus.SubscriberCount<Ping>(), 1u);
    }
    bus.Fire<Ping>();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 0u);
}

TEST(SignalBus, HandlerExceptionReachesTheFirer) {
    engine::SignalBus bus;
    bus.DeclareSignal<Ping>();
    bus.Subscribe<Ping>([](const Ping&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(bus.Fire<Ping>(), std::runtime_error);
    // The bus stays usable after a throwing handler.
    EXPECT_THROW(bus.Fire<Ping>(), std::runtime_error);
}
