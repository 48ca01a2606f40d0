/*
 * Pins down what a slot list does when it is changed while it is being emitted, and who may end a
 * slot. The first test is a table: a scripted set of slots writes one letter per call, and two
 * emissions in a row are compared with expected strings. The other tests cover connection and
 * subscription handles, lists that refuse foreign connections, the lifetime of a callback that
 * ends itself, and lists of plain values. Handles may outlive their list, which several checks
 * rely on.
 */
#include "engine/base/SlotList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Callbacks = engine::SlotList<std::function<void()>>;

/// What a slot does the first time it is reached, besides writing its name.
struct Act {
    enum Kind {
        Nothing,
        DisconnectSelf,
        Disconnect,
        Connect,
        Throw,
        EmitAgain,
        DisconnectAll
    } kind = Nothing;
    char other = 0;  // the slot disconnected or connected
    int order = 0;   // of the connected slot
};

struct SlotRow {
    char name;
    int order = 0;
    Act act = {};
};

struct Case {
    const char* rule;
    std::vector<SlotRow> slots;
    std::string first;   // names reached by the first emission, in order
    std::string second;  // and by the next one
    bool firstThrows = false;
};

/// Slots that write their name into `trace`; each does its act once.
class Script {
public:
    // Rows are added in table order, which makes that the connection order among slots of equal
    // order. The callbacks capture this, so a Script has to stay where it was built.
    explicit Script(const std::vector<SlotRow>& rows) {
        for (const SlotRow& row : rows) Add(row.name, row.order, row.act);
    }

    // Clears the trace at the start and not at the end. When a slot throws, the return is never
    // reached, but the letters written so far can still be read from the member.
    std::string Emit() {
        trace.clear();
        list.Emit();
        return trace;
    }

    Callbacks list;
    std::string trace;

private:
    void Add(char name, int order, Act act) {
        // Shared, so that copies of the callback agree on whether the act has been done.
        auto done = std::make_shared<bool>(false);
        connections[name] = list.Connect(
            [this, name, act, done] {
                trace += name;
                // The flag is set before the act runs. Otherwise the nested emission of EmitAgain
                // would reach this slot, emit again and never finish.
                if (*done) return;
                *done = true;
                switch (act.kind) {
                    case Act::Nothing:
                        break;
                    case Act::DisconnectSelf:
                        // Looked up when the slot runs, because its connection is stored only
                        // after Connect has returned, later than the lambda was made.
                        connections[name].Disconnect();
                        break;
                    case Act::Disconnect:
                        connections[act.other].Disconnect();
                        break;
                    case Act::Connect:
                        // The new slot gets an empty act, so it only writes its letter.
                        Add(act.other, act.order, {});
                        break;
                    case Act::Throw:
                        throw std::runtime_error("slot failed");
                    case Act::EmitAgain:
                        list.Emit();
                        break;
                    case Act::DisconnectAll:
                        list.DisconnectAll();
                        break;
                }
            },
            order);
    }

    std::map<char, engine::Connection> connections;
};

TEST(SlotList, EmissionFollowsTheOrderAndChangeRules) {
    // A row reads like this: {'a', 0, {Act::Connect, 'n', -5}} is slot a at order 0, which
    // connects n at order -5 when first reached. The first pass gives "ab" because n came too late
    // for it; after that n sorts ahead of both, giving "nab".
    const Case cases[] = {
        {"by order, then connection order", {{'a'}, {'b', -1}, {'c'}, {'d', 1}}, "bacd", "bacd"},
        {"a slot added while emitting waits for the next emission, then takes its order's place",
         {{'a', 0, {Act::Connect, 'n', -5}}, {'b'}},
         "ab",
         "nab"},
        {"several added while emitting keep their connection order among equals",
         {{'a', 0, {Act::Connect, 'n', 1}}, {'b', 0, {Act::Connect, 'm', 1}}, {'c', 2}},
         "abc",
         "abnmc"},
        {"a slot removed later in the pass is skipped at once",
         {{'a', 0, {Act::Disconnect, 'b'}}, {'b'}, {'c'}},
         "ac",
         "ac"},
        {"a slot removed after its turn runs this pass only",
         {{'a'}, {'b', 0, {Act::Disconnect, 'a'}}, {'c'}},
         "abc",
         "bc"},
        {"a slot may end itself", {{'a', 0, {Act::DisconnectSelf}}, {'b'}}, "ab", "b"},
        {"a slot added and removed in the same pass never runs",
         {{'a', 0, {Act::Connect, 'n', 0}}, {'b', 0, {Act::Disconnect, 'n'}}},
         "ab",
         "ab"},
        {"a nested emission reaches what was added before it began",
         {{'a', 0, {Act::Connect, 'n', 0}}, {'b', 0, {Act::EmitAgain}}, {'c'}},
         "ababcnc" /* outer a, b; nested a, b, c, n; outer c */,
         "abcn"},
        {"everything disconnected while emitting stops the pass",
         {{'a', 0, {Act::DisconnectAll}}, {'b'}},
         "a",
         ""},
        {"a throwing slot ends the emission and reaches the emitter; the list stays whole",
         {{'a'}, {'b', 0, {Act::Throw}}, {'c'}},
         "ab",
         "abc",
         true},
        {"a slot added before a throw is kept",
         {{'a', 0, {Act::Connect, 'n', 0}}, {'b', 0, {Act::Throw}}, {'c'}},
         "ab",
         "abcn",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Script script(c.slots);
        if (c.firstThrows) {
            EXPECT_THROW(script.Emit(), std::runtime_error);
        } else {
            script.Emit();
        }
        // Has to be read before the next line, where Emit clears the trace.
        EXPECT_EQ(script.trace, c.first);
        EXPECT_EQ(script.Emit(), c.second);
        // By the second emission the acts are used up, so each slot still connected writes exactly
        // one letter and the length equals the count.
        EXPECT_EQ(script.list.Count(), c.second.size());
    }
}

TEST(SlotList, HandlesEndTheirSlotAndMayOutliveTheList) {
    // Each row acts on a fresh list with one slot. The returned flag decides both whether the slot
    // is reached afterwards and whether the list still counts it.
    struct HandleCase {
        const char* rule;
        // Given a list with one slot, what the handle does; true when the slot should still be reached.
        std::function<bool(Callbacks&, const engine::Connection&)> act;
    };
    const HandleCase cases[] = {
        {"dropping a connection leaves the slot", [](Callbacks&, const engine::Connection&) { return true; }},
        {"any copy of a connection ends the slot",
         [](Callbacks&, const engine::Connection& c) {
             engine::Connection copy;
             // Assigned onto an empty handle, which then refers to the same slot as the original,
             // so ending one is seen through the other.
             copy = c;
             copy.Disconnect();
             EXPECT_FALSE(c.IsConnected());
             EXPECT_FALSE(c);
             return false;
         }},
        {"a subscription ends the slot when it goes away",
         [](Callbacks&, const engine::Connection& c) {
             { engine::Subscription scoped(c); }
             // The subscription has already gone at the end of the inner block, before the list
             // emits.
             return false;
         }},
        {"a subscription moved on keeps it until the last owner resets",
         [](Callbacks&, const engine::Connection& c) {
             engine::Subscription first(c);
             engine::Subscription second = std::move(first);
             first.Reset();  // NOLINT(bugprone-use-after-move): a moved-from handle owns nothing
             EXPECT_TRUE(second.IsConnected());
             return false;  // `second` goes away here
         }},
        {"a released subscription leaves the slot and hands back its connection",
         [](Callbacks&, const engine::Connection& c) {
             engine::Subscription scoped(c);
             // Release gives up ownership, so the destructor of scoped no longer ends the slot
             // when the lambda returns.
             engine::Connection back = scoped.Release();
             EXPECT_TRUE(back.IsConnected());
             EXPECT_FALSE(scoped.IsConnected());
             return true;
         }},
        {"the list disconnects what it owns, once",
         [](Callbacks& list, const engine::Connection& c) {
             EXPECT_TRUE(list.Disconnect(c));
             // The result says whether this call ended the slot, so a repeat gives false.
             EXPECT_FALSE(list.Disconnect(c));
             return false;
         }},
    };
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        Callbacks list;
        int reached = 0;
        const engine::Connection connection = list.Connect([&] { ++reached; });
        const bool expected = c.act(list, connection);
        list.Emit();
        EXPECT_EQ(reached, expected ? 1 : 0);
        EXPECT_EQ(list.Count(), expected ? 1u : 0u);
    }

    // The other way round: the list goes first, its handles stay harmless.
    engine::Connection kept;
    engine::Subscription scoped;
    {
        Callbacks list;
        kept = list.Connect([] {});
        scoped = engine::Subscription(list.Connect([] {}));
        EXPECT_TRUE(kept.IsConnected());
    }
    EXPECT_FALSE(kept.IsConnected());
    kept.Disconnect();
    EXPECT_FALSE(scoped.IsConnected());
    scoped.Reset();
}

TEST(SlotList, DisconnectReportsConnectionsItDoesNotOwn) {
    Callbacks list;
    Callbacks other;
    // Live, but owned by the other list. A list ends only its own slots, and the empty connection
    // further down belongs to none.
    const engine::Connection foreign = other.Connect([] {});
    const engine::Connection own = list.Connect([] {});
    EXPECT_FALSE(list.Disconnect(foreign));
    EXPECT_TRUE(foreign.IsConnected()) << "a failed disconnect touches nothing";
    EXPECT_FALSE(list.Disconnect(engine::Connection{}));
    EXPECT_TRUE(list.Disconnect(own));
    EXPECT_FALSE(list.Disconnect(own));
}

TEST(SlotList, AValueEndedWhileEmittingLivesUntilTheEmissionIsOver) {
    Callbacks list;
    auto payload = std::make_shared<int>(7);
    // Once the test drops its own pointer, the callback's copy is the only owner, so this shows
    // when the callback is really destroyed.
    std::weak_ptr<int> watch = payload;
    // Optional, so that a callback that never ran is not mistaken for one that found its value
    // dead.
    std::optional<bool> aliveAfterReset;
    // Declared before the connection is made because the callback captures it by reference and
    // resets it while running.
    engine::Subscription self;
    self = engine::Subscription(list.Connect([&, payload] {
        self.Reset();
        // The callback and what it captured are still there after it ended its own slot.
        aliveAfterReset = !watch.expired() && *payload == 7;
    }));
    // Without this the test's own pointer would keep the value alive, and neither check below
    // would prove anything.
    payload.reset();
    list.Emit();
    EXPECT_EQ(aliveAfterReset, true);
    EXPECT_TRUE(watch.expired()) << "released once the emission is over";
}

TEST(SlotList, VisitsAnyValueNotOnlyCallbacks) {
    engine::SlotList<int> numbers;
    // The second argument is the order, so 3 comes after 1 although it was connected first. With 2
    // disconnected, the visit gives 1, 3.
    numbers.Connect(3, 1);
    const engine::Connection gone = numbers.Connect(2);
    numbers.Connect(1);
    gone.Disconnect();
    std::vector<int> seen;
    numbers.ForEach([&](int n) { seen.push_back(n); });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

}  // namespace
