/*
 * Tests a single fetcher over an in-memory source: how defaults, remote values, failures and
 * timeouts settle into one set of pairs, and what lookups answer in each state. The usual path is
 * SetDefault, one StartFetching, and then either the blocking Wait or WaitFor with a task that
 * stands for the timeout. Tests complete that task and the source's pending one by hand, so the
 * order of the two events is theirs to choose. The captured log lines give the sequence of load
 * states, which the final values alone would not show.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/async/TaskCanceledException.h"
#include "framework/Configs/ConfigFetcher.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"
#include "tests/framework/Configs/ConfigTestDoubles.h"
#include "tests/support/TestSupport.h"

using namespace corvela;
using configs_test::Finishes;
using configs_test::LoadedFetcher;
using configs_test::MemoryConfigWrapper;
using engine::LogLevel;

namespace {

// This text and the next are compared as a whole, so the fetcher's messages must match them
// character for character.
const std::string StartedTwice =
    "One instance of ConfigFetcher should only be started once! Beware that a lot of other parts of code "
    "could be "
    "already using the values provided by the first run. Hence getting other values will lead to "
    "inconsistencies "
    "in config values.";
const std::string NotLoaded =
    "You should not call this method until the end of the fetching process. Use WaitFor to wait for it to "
    "finish.Providing you with default values here may lead to inconsistencies between default and "
    "server-config "
    "values!";

// Turns a throwing call into its message so it can be compared in one line. A call that returns
// normally gives the marker text, which makes a missing exception fail the comparison. Exceptions
// not derived from std::exception pass through.
template <class F>
std::string ErrorOf(F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

class ConfigFetcherTest : public ::testing::Test {
protected:
    /// The fetcher's own lines about loading, in order.
    std::vector<std::string> LoadingLines() const {
        std::vector<std::string> lines;
        // The first two texts are matched by their start because they end in changing values; the
        // timeout line is fixed and compared whole.
        for (const auto& record : (*log).Records()) {
            if (record.text.starts_with("Setting Fetcher IsLoaded") ||
                record.text.starts_with("Remote config loading error") ||
                record.text == "Configs fetching timeout reached.") {
                lines.push_back(record.text);
            }
        }
        return lines;
    }

    // Mutable so that the const LoadingLines can read through it.
    mutable testing_support::LogCapture log;
    // Must be declared before `fetcher`, whose initializer uses it.
    std::shared_ptr<MemoryConfigWrapper> source = std::make_shared<MemoryConfigWrapper>();
    std::shared_ptr<ConfigFetcher> fetcher = std::make_shared<ConfigFetcher>(source);
};

TEST_F(ConfigFetcherTest, KeysIgnoreCaseAndKeepTheirFirstPlace) {
    // The defaults store levels_order and timer in that order. The remote "timer" finds the stored
    // "TIMER" despite its case and replaces d2 with r2 in place, while "New_Key" has no match and
    // goes to the end in lower case.
    fetcher->SetDefault({{"Levels_Order", "d1"}, {"TIMER", "d2"}});
    source->pairs = {{"timer", "r2"}, {"New_Key", "r3"}};
    fetcher->StartFetching();
    fetcher->Wait();

    EXPECT_TRUE(fetcher->IsLoaded());
    EXPECT_EQ(fetcher->GetAllConfigPairs(),
              (ConfigPairs{{"levels_order", "d1"}, {"timer", "r2"}, {"new_key", "r3"}}));
    for (const char* key : {"levels_order", "LEVELS_ORDER", "Levels_Order"}) {
        EXPECT_EQ(fetcher->GetConfigOf(key), "d1") << key;
    }
    EXPECT_EQ(fetcher->GetConfigOf("New_KEY"), "r3");
    EXPECT_EQ(source->applyCalls, 1);
}

TEST_F(ConfigFetcherTest, AFailedFetchAnswersWithTheDefaults) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool thrown;
        const char* loadingError;
    };
    // Three ways for a fetch to fail: a faulted task, a canceled one, and FetchAsync throwing
    // before it returns a task. The throw is logged like a faulted task, so callers need not tell
    // the two apart.
    const Case cases[] = {
        {"failed task", std::make_exception_ptr(std::runtime_error("offline")), false,
         "Remote config loading error: canceled = False, faulted = True, timedOut = False"},
        {"canceled task", std::make_exception_ptr(engine::TaskCanceledException()), false,
         "Remote config loading error: canceled = True, faulted = False, timedOut = False"},
        {"FetchAsync throws", std::make_exception_ptr(std::runtime_error("no network stack")), true,
         "Remote config loading error: canceled = False, faulted = True, timedOut = False"},
    };
    for (const auto& c : cases) {
        (*log).Clear();
        // The source does hold a value for k, so copying from it despite the failure would show as
        // "remote" instead of "default".
        auto failing = std::make_shared<MemoryConfigWrapper>(ConfigPairs{{"k", "remote"}});
        failing->fetchError = c.error;
        failing->fetchThrows = c.thrown;
        auto seeded = std::make_shared<ConfigFetcher>(failing);
        seeded->SetDefault({{"k", "default"}});
        seeded->StartFetching();
        seeded->Wait();

        EXPECT_EQ(LoadingLines(),
                  (std::vector<std::string>{"Setting Fetcher IsLoaded to False", c.loadingError,
                                            "Setting Fetcher IsLoaded to True"}))
            << c.name;
        EXPECT_EQ(failing->loggedErrors, 1) << c.name << ": the source logs the details of its failure";
        EXPECT_EQ(failing->applyCalls, 0) << c.name;
        EXPECT_TRUE(seeded->IsLoaded()) << c.name;
        EXPECT_EQ(seeded->GetConfigOf("k"), "default") << c.name;
    }
}

TEST_F(ConfigFetcherTest, WithoutDefaultsAFailedFetchStaysUnloadedUntilItsWaitTimesOut) {
    source->fetchError = std::make_exception_ptr(std::runtime_error("offline"));
    fetcher->StartFetching();
    fetcher->Wait();
    // With neither remote values nor defaults there is nothing to answer with, so the fetcher
    // stays unloaded and lookups refuse.
    EXPECT_FALSE(fetcher->IsLoaded());
    EXPECT_EQ(ErrorOf([&] { fetcher->GetConfigOf("k"); }), NotLoaded);

    engine::TaskCompletionSource<> delay;
    auto wait = fetcher->WaitFor(delay.GetTask());
    EXPECT_TRUE(wait.IsCompleted()) << "the fetch is already over";
    // The timeout counts even though the wait has already completed. From here on lookups stop
    // refusing and answer from the empty set: a single key throws as not found, and a multi-config
    // gives an empty array.
    delay.SetResult();
    EXPECT_TRUE((*log).Has(LogLevel::Warning, "Configs fetching timeout reached."));
    EXPECT_THROW(fetcher->GetConfigOf("k"), ConfigKeyNotFoundError) << "lookups answer from what it holds";
    EXPECT_EQ(fetcher->GetMultiConfigOf("k"), "[]");
}

TEST_F(ConfigFetcherTest, AfterATimeoutALateAnswerIsNeverCopied) {
    for (bool withDefaults : {true, false}) {
        (*log).Clear();
        // The key "extra" exists at the source and not in the defaults, so it would betray even a
        // partial copy of the late answer.
        auto late = std::make_shared<MemoryConfigWrapper>(ConfigPairs{{"k", "late"}, {"extra", "x"}});
        late->deferFetch = true;
        auto remote = std::make_shared<ConfigFetcher>(late);
        if (withDefaults) {
            remote->SetDefault({{"k", "default"}});
        }
        remote->StartFetching();
        engine::TaskCompletionSource<> delay;
        auto wait = remote->WaitFor(delay.GetTask());
        EXPECT_FALSE(wait.IsCompleted());

        delay.SetResult();
        EXPECT_TRUE(wait.IsCompleted()) << "the timeout ends the wait";
        EXPECT_TRUE(remote->WasFetchingTimedOut());
        // The timeout ends the wait without marking the fetcher as loaded. Lookups already work
        // from the defaults, and the loaded flag follows when the fetch itself ends.
        EXPECT_FALSE(remote->IsLoaded());
        if (withDefaults) {
            EXPECT_EQ(remote->GetConfigOf("k"), "default");
        }

        late->pending.SetResult();
        remote->Wait();
        // The closing "True" line depends on defaults being there; without them the fetcher ends
        // unloaded.
        std::vector<std::string> expected{
            "Configs fetching timeout reached.", "Setting Fetcher IsLoaded to False",
            "Remote config loading error: canceled = False, faulted = False, timedOut = True"};
        if (withDefaults) {
            expected.push_back("Setting Fetcher IsLoaded to True");
        }
        EXPECT_EQ(LoadingLines(), expected) << "defaults: " << withDefaults;
        EXPECT_EQ(remote->IsLoaded(), withDefaults);
        // Both counters start at zero and count calls, so a sum of zero means that neither
        // activation nor key listing took place.
        EXPECT_EQ(late->applyCalls + late->keysCalls, 0) << "the late values are not even read";
        const ConfigPairs kept = withDefaults ? ConfigPairs{{"k", "default"}} : ConfigPairs{};
        EXPECT_EQ(remote->GetAllConfigPairs(), kept);
        EXPECT_THROW(remote->GetConfigOf("extra"), ConfigKeyNotFoundError);
    }
}

TEST_F(ConfigFetcherTest, AFetchThatWinsEndsTheWaitAndTheLaterTimeoutDoesNothing) {
    source->deferFetch = true;
    source->pairs = {{"k", "remote"}};
    fetcher->SetDefault({{"k", "default"}});
    fetcher->StartFetching();
    engine::TaskCompletionSource<> delay;
    auto wait = fetcher->WaitFor(delay.GetTask());

    source->pending.SetResult();
    ASSERT_TRUE(Finishes(wait));
    fetcher->Wait();
    // Fires after the fetch has won and must leave no trace: no timeout flag, no warning, and the
    // remote value still in place.
    delay.SetResult();

    EXPECT_FALSE(fetcher->WasFetchingTimedOut());
    EXPECT_FALSE((*log).Has(LogLevel::Warning, "Configs fetching timeout reached."));
    EXPECT_EQ(fetcher->GetConfigOf("k"), "remote");
    // The second line belongs to the step that other tests see only where defaults were set. Here
    // it repeats "True", since the fetch itself had already loaded the fetcher.
    EXPECT_EQ(LoadingLines(), (std::vector<std::string>{"Setting Fetcher IsLoaded to True",
                                                        "Setting Fetcher IsLoaded to True"}));
}

TEST_F(ConfigFetcherTest, WaitingOnALoadedFetcherCompletesAtOnce) {
    auto loaded = LoadedFetcher({{"k", "v"}});
    // This task is not completed, so the wait can end only because the fetcher is already loaded.
    engine::TaskCompletionSource<> never;
    auto wait = loaded->WaitFor(never.GetTask());
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE((*log).Has(LogLevel::Info, "Configs are already loaded, not waiting."));
}

TEST_F(ConfigFetcherTest, TimeoutAndFetchRacingAreDecidedOnce) {
    // The fetch's end and the timeout arrive on two threads at once; whichever wins, the fetcher answers with
    // one consistent set: the remote values without a timeout, or the defaults after one.
    for (int round = 0; round < 200; ++round) {
        // New objects in each round, because a fetcher can be started only once. The key
        // only_remote makes a mixture visible: the default k next to only_remote would match
        // neither accepted set.
        auto racing =
            std::make_shared<MemoryConfigWrapper>(ConfigPairs{{"k", "remote"}, {"only_remote", "r"}});
        racing->deferFetch = true;
        auto remote = std::make_shared<ConfigFetcher>(racing);
        remote->SetDefault({{"k", "default"}});
        remote->StartFetching();
        engine::TaskCompletionSource<> delay;
        auto wait = remote->WaitFor(delay.GetTask());

        std::thread answer([&] { racing->pending.SetResult(); });
        std::thread timeout([&] { delay.SetResult(); });
        answer.join();
        timeout.join();
        ASSERT_TRUE(Finishes(wait)) << round;
        // The waiter may be released by the timeout while the fetch is still finishing, so the
        // fetch has to be over before the values are compared.
        remote->Wait();

        ASSERT_TRUE(remote->IsLoaded()) << round;
        if (remote->WasFetchingTimedOut()) {
            EXPECT_EQ(remote->GetAllConfigPairs(), (ConfigPairs{{"k", "default"}})) << round;
        } else {
            EXPECT_EQ(remote->GetAllConfigPairs(), (ConfigPairs{{"k", "remote"}, {"only_remote", "r"}}))
                << round;
        }
    }
}

TEST_F(ConfigFetcherTest, AfterDisposalALateFetchResumesNoWaiter) {
    source->deferFetch = true;
    source->pairs = {{"k", "remote"}};
    fetcher->SetDefault({{"k", "default"}});
    fetcher->StartFetching();
    // Taken before the disposal, so this is a waiter that exists already when the fetcher goes.
    // The check below must let its full second pass, since the expected result is that nothing
    // happens.
    auto fetching = fetcher->WaitFetching();
    fetcher->Dispose();
    fetcher->Dispose();  // bound twice (as provider and as fetcher), disposed twice

    source->pending.SetResult();
    // Nothing may come of it; a wrong fetcher would complete the task within moments.
    EXPECT_FALSE(Finishes(fetching, std::chrono::seconds(1)));
    EXPECT_FALSE(log->Contains("Fetch over."));
    EXPECT_EQ(source->applyCalls, 0);
}

TEST_F(ConfigFetcherTest, MisuseFailsWithTheSystemsMessages) {
    source->deferFetch = true;
    // Before the start, all three ways of waiting are refused. WaitFor is refused even with a
    // delay that is already over, so the missing start is noticed first.
    EXPECT_EQ(ErrorOf([&] { fetcher->Wait(); }), "You should call StartFetching first");
    EXPECT_EQ(ErrorOf([&] { (void)fetcher->WaitFetching(); }), "You should call StartFetching first");
    EXPECT_EQ(ErrorOf([&] { (void)fetcher->WaitFor(engine::Task<>::Completed()); }),
              "You should call StartFetching first");

    fetcher->StartFetching();
    EXPECT_EQ(ErrorOf([&] { fetcher->StartFetching(); }), StartedTwice);
    // Defaults are fixed once the fetch has started, and setting them then gives the same message
    // as a second start.
    EXPECT_EQ(ErrorOf([&] { fetcher->SetDefault({{"k", "v"}}); }), StartedTwice);
    EXPECT_EQ(ErrorOf([&] { fetcher->GetConfigOf("k"); }), NotLoaded);
    EXPECT_EQ(ErrorOf([&] { fetcher->GetMultiConfigOf("k"); }), NotLoaded);
    // The refused second start did not reach the source.
    EXPECT_EQ(source->fetchCalls, 1);

    source->pending.SetResult();
    fetcher->Wait();
}

TEST_F(ConfigFetcherTest, AMissingKeyNamesEveryStoredKeyInOrder) {
    // The message lists the keys in lower case and sorted, not as stored: b comes first here, yet
    // a is named first. The missing key is lowered as well, from Zed to zed.
    auto loaded = LoadedFetcher({{"b", "1"}, {"A", "2"}, {"c_d", "3"}});
    try {
        loaded->GetConfigOf("Zed");
        FAIL() << "expected a key-not-found error";
    } catch (const ConfigKeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Config of zed wasn't found. Available configs are: a, b, c_d");
    }
}

TEST_F(ConfigFetcherTest, AMultiConfigJoinsItsFamilyInStoredOrder) {
    struct Case {
        const char* name;
        ConfigPairs pairs;
        const char* prefix;
        const char* joined;
    };
    // The values are joined as text. Each is trimmed, loses its outer brackets and is put behind
    // the one before: "[1,2]" and "[3]" give "[1,2,3]", with level_b first because it was stored
    // first. Spaces inside the brackets survive, blank values add no comma, and "levels_order" is
    // left out because its sixth character is "s" where the prefix has "_".
    const Case cases[] = {
        {"first-stored order", {{"level_b", "[1,2]"}, {"level_a", "[3]"}}, "level_", "[1,2,3]"},
        {"nothing under the prefix", {{"levels_order", "[9]"}}, "level_", "[]"},
        {"blank values are skipped",
         {{"level_a", " \r\n "}, {"level_b", ""}, {"level_c", "[4]"}},
         "level_",
         "[4]"},
        {"trimmed, re-bracketed", {{"level_a", "  [ {\"x\":1} ]\n"}}, "level_", "[ {\"x\":1} ]"},
        {"any case", {{"Level_A", "[1]"}, {"LEVEL_b", "[2]"}}, "LeVeL_", "[1,2]"},
        {"only the family", {{"levels_order", "[9]"}, {"level_1", "[1]"}}, "level_", "[1]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadedFetcher(c.pairs)->GetMultiConfigOf(c.prefix), c.joined) << c.name;
    }
}

TEST_F(ConfigFetcherTest, ASourceFailingWhileReadKeepsTheDefaultsWhole) {
    for (bool failActivation : {true, false}) {
        // The source has two keys and the defaults one, so a copy that stopped halfway would leave
        // either a changed a or an extra b.
        auto broken = std::make_shared<MemoryConfigWrapper>(ConfigPairs{{"a", "remote"}, {"b", "remote"}});
        (failActivation ? broken->applyError : broken->keysError) =
            std::make_exception_ptr(std::runtime_error("source broke"));
        auto remote = std::make_shared<ConfigFetcher>(broken);
        remote->SetDefault({{"a", "default"}});
        remote->StartFetching();
        // Wait passes the source's exception on to its caller, but the fetcher is loaded all the
        // same and keeps answering from its defaults.
        EXPECT_EQ(ErrorOf([&] { remote->Wait(); }), "source broke") << "the fetch-over step failed";
        EXPECT_TRUE(remote->IsLoaded());
        EXPECT_EQ(remote->GetAllConfigPairs(), (ConfigPairs{{"a", "default"}}));
    }
}

}  // namespace
