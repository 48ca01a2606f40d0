/*
 * Checks how WhenAll joins a list of tasks: when the joined task completes, which failure it
 * carries and how results are ordered. The tests hold the completion sources themselves, so they
 * settle the tasks one by one on the test thread and look at the joined task between steps. List
 * position, not completion time, decides both the failure and the order of results.
 */
#include "engine/async/detail/WhenAll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/async/AsyncTestSupport.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;

// Three pending tasks whose completion the test controls; the index in `sources` is the position
// in the joined list.
struct Sources {
    std::vector<TaskCompletionSource<>> sources{3};
    std::vector<Task<>> Tasks() const {
        std::vector<Task<>> tasks;
        for (const auto& s : sources) {
            tasks.push_back(s.GetTask());
        }
        return tasks;
    }
};

TEST(WhenAll, CompletesInlineWithTheLastCompletionInAnyOrder) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        Sources all;
        auto joined = engine::WhenAll(all.Tasks());
        for (size_t i = 0; i < order.size(); ++i) {
            // Checked before each completion, so the join must still be pending after two of
            // three.
            EXPECT_FALSE(joined.IsCompleted());
            all.sources[order[i]].SetResult();
        }
        EXPECT_TRUE(joined.IsCompleted());
        EXPECT_FALSE(joined.IsFaulted());
    }
}

TEST(WhenAll, EmptyAndAlreadyCompletedListsCompleteAtOnce) {
    EXPECT_TRUE(engine::WhenAll(std::vector<Task<>>{}).IsCompleted());
    auto done = engine::WhenAll({Task<>::Completed(), Task<>::Completed()});
    EXPECT_TRUE(done.IsCompleted());
}

TEST(WhenAll, FailsWithTheFirstFailureInListOrderOnlyAfterAllCompleted) {
    async_test::CapturedErrors reported;
    Sources all;
    auto joined = engine::WhenAll(all.Tasks());
    // The last task fails first in time. "second" must still win, since index 1 comes before index
    // 2 in the list.
    all.sources[2].TrySetException(std::make_exception_ptr(std::runtime_error("third")));
    all.sources[1].TrySetException(std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_FALSE(joined.IsCompleted()) << "the first task is still running";
    all.sources[0].SetResult();
    ASSERT_TRUE(joined.IsFaulted());
    try {
        joined.Result();
        ADD_FAILURE() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    // The failure that did not travel on was observed by nobody: it is reported, not lost.
    EXPECT_EQ(reported.Messages(), (std::vector<std::string>{"third"}));
}

TEST(WhenAll, CollectsResultsInListOrder) {
    std::vector<TaskCompletionSource<int>> sources(3);
    std::vector<Task<int>> tasks;
    for (const auto& s : sources) {
        tasks.push_back(s.GetTask());
    }
    // An already completed task sits among pending ones and must keep its last place, although it
    // finished first.
    tasks.push_back(Task<int>::FromResult(40));
    auto joined = engine::WhenAll(std::move(tasks));
    sources[1].SetResult(20);
    sources[2].SetResult(30);
    sources[0].SetResult(10);
    EXPECT_EQ(joined.Result(), (std::vector<int>{10, 20, 30, 40}));
}

}  // namespace
