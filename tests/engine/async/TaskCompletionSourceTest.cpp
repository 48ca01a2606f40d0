/*
 * Drives a task from its producer side: a test keeps the source, takes a task from it, completes
 * the source and reads the outcome through the task. No other thread takes part, so an awaiting
 * coroutine resumes inside the completing call. Once an outcome exists, the Try calls return false
 * and SetResult throws.
 */
#include "engine/async/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/async/TaskCanceledException.h"
#include "tests/engine/async/AsyncTestSupport.h"

namespace {

using engine::TaskCompletionSource;

TEST(TaskCompletionSource, CompletesOnceAndKeepsTheFirstOutcome) {
    TaskCompletionSource<std::string> source;
    auto task = source.GetTask();
    EXPECT_FALSE(source.IsCompleted());

    EXPECT_TRUE(source.TrySetResult("first"));
    EXPECT_FALSE(source.TrySetResult("second"));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult("third"), std::logic_error);

    EXPECT_TRUE(source.IsCompleted());
    EXPECT_EQ(task.Result(), "first");
    EXPECT_EQ(source.GetTask().Result(), "first") << "every handle sees the same task";
}

TEST(TaskCompletionSource, CopiesCompleteTheSameTask) {
    TaskCompletionSource<> source;
    auto copy = source;
    copy.SetResult();
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_THROW(source.SetResult(), std::logic_error);
}

TEST(TaskCompletionSource, CancelingFaultsWithTaskCanceledException) {
    TaskCompletionSource<int> source;
    auto task = source.GetTask();
    EXPECT_TRUE(source.TrySetCanceled());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), engine::TaskCanceledException);
}

TEST(TaskCompletionSource, FailureIsHandedOverUnchanged) {
    TaskCompletionSource<> source;
    auto task = source.GetTask();
    auto error = std::make_exception_ptr(std::out_of_range("no level 9"));
    EXPECT_TRUE(source.TrySetException(error));
    // Two exception_ptr values are equal only when they point to the same exception object; an
    // equal type and text would not be enough.
    EXPECT_EQ(task.Exception(), error);
    // The source is already completed here, so null has to be rejected before the completed state
    // is looked at; otherwise the call would return false.
    EXPECT_THROW(source.TrySetException(nullptr), std::invalid_argument);
}

engine::Task<int> SumFromReplacedSources(TaskCompletionSource<int>* slot, int rounds) {
    int sum = 0;
    for (int i = 0; i < rounds; ++i) {
        // Replacing the source drops the last reference to the one whose completion resumed us.
        *slot = TaskCompletionSource<int>();
        sum += co_await slot->GetTask();
    }
    co_return sum;
}

TEST(TaskCompletionSource, ContinuationMayDropTheSourceThatCompletesIt) {
    TaskCompletionSource<int> slot;
    auto task = SumFromReplacedSources(&slot, 3);
    // Each call resumes the coroutine, which replaces slot while SetResult is still running on it.
    // The sum goes 1, 3, 6.
    for (int value : {1, 2, 3}) slot.SetResult(value);
    EXPECT_EQ(task.Result(), 6);
}

}  // namespace
