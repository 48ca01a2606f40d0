/*
 * Runs chains of commands bound to signals and checks what happens on cancellation, exceptions,
 * waits, locks, nested signals and container teardown. Commands append to one global journal,
 * which the tests compare before and after letting a held chain go on. A test binds its chain into
 * a container, calls Complete and then fires on the bus; the validation test calls Validate
 * instead and fires nothing. Waiting commands share the fixture's gate, so the test decides when
 * they continue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/async/UnhandledErrors.h"
#include "framework/Commands/BindSignalCommandToBinder.h"
#include "framework/Commands/Command.h"
#include "framework/Commands/SignalWrapper.h"
#include "tests/support/TestSupport.h"

using engine::LogLevel;

namespace seq {

// Global, so it outlives a single test; SetUp clears it, or entries of an earlier test would break
// the exact comparisons.
std::vector<std::string> journal;

struct Level {
    int LevelNumber = 0;
};

struct Go {};
struct GoLevel {
    std::shared_ptr<Level> level;
    // Exposes the level to the commands of the chain: ReadsLevel gets it injected although no test
    // binds a Level in the container.
    static auto Fields(const GoLevel& s) { return std::tuple{s.level}; }
};
struct Inner {};

/// A gate tests open by hand: commands waiting on it hold their sequence.
struct Gate {
    // One result releases every command that waits on this gate.
    engine::TaskCompletionSource<> tcs;
};

// Each N makes a distinct type, so both the journal and the logged type names tell the steps
// apart: Step<2> writes "step2".
template <int N>
struct Step : corvela::Command {
    engine::Task<> Execute() override {
        journal.push_back("step" + std::to_string(N));
        co_return;
    }
};
struct Cancels : corvela::Command {
    engine::Task<> Execute() override {
        journal.push_back("cancels");
        // The body still ends normally after this call, so the skipping of later commands comes
        // from the cancel and not from an exception.
        Cancel();
        co_return;
    }
};
struct Throws : corvela::Command {
    engine::Task<> Execute() override {
        journal.push_back("throws");
        // Without a co_ keyword this function is no coroutine: the exception leaves the call to
        // Execute itself and is not stored in a returned task.
        throw std::runtime_error("broken command");
    }
};
struct Waits : corvela::Command {
    static auto Inject() { return engine::di::Members(&Waits::gate); }
    std::shared_ptr<Gate> gate;
    engine::Task<> Execute() override {
        journal.push_back("waits");
        // Suspends while the gate is unset; the "waited" entry is then written from inside the
        // test's SetResult call.
        co_await gate->tcs.GetTask();
        journal.push_back("waited");
    }
};
struct ReadsLevel : corvela::Command {
    static auto Inject() { return engine::di::Members(&ReadsLevel::level); }
    std::shared_ptr<Level> level;
    engine::Task<> Execute() override {
        // Writes the number and a remainder of the object's address, so two equal entries point to
        // the same Level object and not merely to equal numbers.
        journal.push_back("level " + std::to_string(level->LevelNumber) + " @" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(level.get()) % 1000003));
        co_return;
    }
};
struct LocksAndUnlocks : corvela::LockableCommand {
    void ExecuteBody() override {
        journal.push_back("lock+unlock");
        // Locking and unlocking both happen before the body returns, so this command does not hold
        // up the chain.
        Lock();
        Unlock();
        Unlock();  // the second call does nothing
    }
};
struct StaysLocked : corvela::LockableCommand {
    // Non-owning pointer to the instance that ran last. The chain is bound by type, so this is how
    // a test reaches the running command; use it only while that command is still locked.
    static inline StaysLocked* last = nullptr;
    void ExecuteBody() override {
        journal.push_back("locked");
        last = this;
        Lock();
    }
    void Release() { Unlock(); }
};

}  // namespace seq

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        seq::journal.clear();
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previous = engine::UnhandledErrors::SetHandler([this](std::exception_ptr) { ++unhandled; });
        bus = std::make_shared<engine::SignalBus>();
        container.BindInstance(bus);
        container.BindInstance(gate);
        bus->DeclareSignal<seq::Go>();
        bus->DeclareSignal<seq::GoLevel>();
        bus->DeclareSignal<seq::Inner>();
    }
    void TearDown() override { engine::UnhandledErrors::SetHandler(previous); }

    testing_support::LogCapture log;
    engine::UnhandledErrors::Handler previous;
    int unhandled = 0;
    engine::di::Container container;
    std::shared_ptr<engine::SignalBus> bus;
    std::shared_ptr<seq::Gate> gate = std::make_shared<seq::Gate>();
};

// Cancels is second of four, so the two steps after it do not run and the warning lists them one
// per line, in chain order.
TEST_F(SequenceTest, CancelInTheMiddleSkipsTheRestAndNamesThem) {
    corvela::BindSignalToCommand<seq::Go>(container)
        .To<seq::Step<1>>()
        .To<seq::Cancels>()
        .To<seq::Step<2>>()
        .To<seq::Step<3>>();
    container.Complete();
    bus->Fire<seq::Go>();
    EXPECT_EQ(seq::journal, (std::vector<std::string>{"step1", "cancels"}));
    EXPECT_TRUE(
        log->Has(LogLevel::Warning,
                 "Command: seq::Cancels was canceled. Commands:\nseq::Step<2>\nseq::Step<3>\nwere skipped"));
}

TEST_F(SequenceTest, CancelAtTheEndListsNothing) {
    corvela::BindSignalToCommand<seq::Go>(container).To<seq::Step<1>>().To<seq::Cancels>();
    container.Complete();
    bus->Fire<seq::Go>();
    // With nothing left to skip the warning is still written; its empty list shows as a blank
    // line.
    EXPECT_TRUE(log->Has(LogLevel::Warning, "Command: seq::Cancels was canceled. Commands:\n\nwere skipped"));
}

TEST_F(SequenceTest, SynchronousThrowLogsTwiceSkipsTheRestAndSparesTheFirer) {
    corvela::BindSignalToCommand<seq::Go>(container).To<seq::Throws>().To<seq::Step<1>>();
    container.Complete();
    EXPECT_NO_THROW(bus->Fire<seq::Go>());
    EXPECT_EQ(seq::journal, (std::vector<std::string>{"throws"}));
    auto records = log->Records();
    // Guards the two indexed reads below: the record naming the signal comes first, the exception
    // itself second.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].level, LogLevel::Error);
    EXPECT_EQ(records[0].text,
              "Error occurred while processing command for signal: seq::Go. See next log for more details");
    EXPECT_EQ(records[1].level, LogLevel::Exception);
    EXPECT_NE(records[1].text.find("broken command"), std::string::npos);
    EXPECT_EQ(unhandled, 1);
}

// The wait splits the chain, so the second ReadsLevel runs after the local pointer has changed.
// The journal is level 7, waits, waited, level 7, which makes entries 0 and 3 the ones to compare.
TEST_F(SequenceTest, SignalFieldReachesEveryCommandOfOneFiring) {
    corvela::BindSignalToCommand<seq::GoLevel>(container)
        .To<seq::ReadsLevel>()
        .To<seq::Waits>()
        .To<seq::ReadsLevel>();
    container.Complete();
    auto level = std::make_shared<seq::Level>(seq::Level{7});
    bus->Fire(seq::GoLevel{level});
    level = std::make_shared<seq::Level>(seq::Level{8});  // later changes are not seen
    gate->tcs.SetResult();
    ASSERT_EQ(seq::journal.size(), 4u);
    // A search limited to position 0 is a prefix test; the address part after it differs between
    // runs.
    EXPECT_EQ(seq::journal[0].rfind("level 7", 0), 0u);
    EXPECT_EQ(seq::journal[0], seq::journal[3]);
}

TEST_F(SequenceTest, EveryFiringRunsItsOwnSequenceAndContinuesWhereTheWaitEnds) {
    corvela::BindSignalToCommand<seq::Go>(container).To<seq::Waits>().To<seq::Step<1>>();
    container.Complete();
    bus->Fire<seq::Go>();
    bus->Fire<seq::Go>();
    EXPECT_EQ(seq::journal, (std::vector<std::string>{"waits", "waits"}));
    gate->tcs.SetResult();  // both sequences continue inside this call
    // The first chain runs on to its step1 before the second one resumes, hence the alternating
    // pairs.
    EXPECT_EQ(seq::journal,
              (std::vector<std::string>{"waits", "waits", "waited", "step1", "waited", "step1"}));
}

TEST_F(SequenceTest, LockableCommands) {
    corvela::BindSignalToCommand<seq::Go>(container)
        .To<seq::LocksAndUnlocks>()
        .To<seq::StaysLocked>()
        .To<seq::Step<1>>();
    container.Complete();
    bus->Fire<seq::Go>();
    EXPECT_EQ(seq::journal, (std::vector<std::string>{"lock+unlock", "locked"}));
    // StaysLocked has already returned from its body; unlocking it from here runs the next command
    // before the call returns.
    seq::StaysLocked::last->Release();
    EXPECT_EQ(seq::journal.back(), "step1");
}

// The wrapper fires Inner, whose chain stops at the gate after "waits". The outer chain does not
// wait for it, so step3 comes before step2.
TEST_F(SequenceTest, SignalWrapperContinuesAfterTheInnerSequencesFirstWait) {
    corvela::BindSignalToCommand<seq::Inner>(container)
        .To<seq::Step<1>>()
        .To<seq::Waits>()
        .To<seq::Step<2>>();
    corvela::BindSignalToCommand<seq::Go>(container)
        .To<corvela::SignalWrapper<seq::Inner>>()
        .To<seq::Step<3>>();
    container.Complete();
    bus->Fire<seq::Go>();
    EXPECT_EQ(seq::journal, (std::vector<std::string>{"step1", "waits", "step3"}));
    gate->tcs.SetResult();
    EXPECT_EQ(seq::journal.back(), "step2");
}

// A binding without commands is legal and logs nothing. Two bindings of one signal give two
// chains, run here in binding order.
TEST_F(SequenceTest, BinderWithoutCommandsRunsNothingAndTwoBindersRunTwoSequences) {
    corvela::BindSignalToCommand<seq::Go>(container);
    corvela::BindSignalToCommand<seq::Inner>(container).To<seq::Step<1>>();
    corvela::BindSignalToCommand<seq::Inner>(container).To<seq::Step<2>>();
    container.Complete();
    bus->Fire<seq::Go>();
    EXPECT_TRUE(seq::journal.empty());
    EXPECT_TRUE(log->Records().empty());
    bus->Fire<seq::Inner>();
    EXPECT_EQ(seq::journal, (std::vector<std::string>{"step1", "step2"}));
}

// The bus belongs to the fixture and outlives the inner container, so a subscription left behind
// would show up in the count and in the journal.
TEST_F(SequenceTest, TeardownUnsubscribesTheWrapper) {
    {
        engine::di::Container scoped;
        scoped.BindInstance(bus);
        corvela::BindSignalToCommand<seq::Go>(scoped).To<seq::Step<1>>().To<seq::Step<2>>();
        scoped.Complete();
        EXPECT_EQ(bus->SubscriberCount<seq::Go>(), 1u);  // one wrapper for the whole chain
    }
    EXPECT_EQ(bus->SubscriberCount<seq::Go>(), 0u);
    bus->Fire<seq::Go>();
    EXPECT_TRUE(seq::journal.empty());
}

namespace seq {
// One dependency that nothing supplies and one that the signal's field supplies; it is only
// validated, not run.
struct NeedsMissing : corvela::Command {
    struct Missing {};
    static auto Inject() { return engine::di::Members(&NeedsMissing::missing, &NeedsMissing::level); }
    std::shared_ptr<Missing> missing;
    std::shared_ptr<Level> level;
    engine::Task<> Execute() override { co_return; }
};
}  // namespace seq

TEST_F(SequenceTest, ValidationNamesTheCommandAndSignalAndAcceptsSignalFields) {
    corvela::BindSignalToCommand<seq::GoLevel>(container).To<seq::ReadsLevel>().To<seq::NeedsMissing>();
    auto report = container.Validate();
    // A single error shows that the Level of both commands was accepted from the signal. Positions
    // count from one, so NeedsMissing after ReadsLevel is command 2.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0],
              "Unable to resolve 'seq::NeedsMissing::Missing' while building seq::NeedsMissing, in command 2 "
              "(seq::NeedsMissing) of signal seq::GoLevel");
}
