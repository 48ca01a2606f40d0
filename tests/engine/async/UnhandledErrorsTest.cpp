/*
 * Exercises the handler that receives exceptions nobody else observes: the default one logs, a
 * replacement takes over, and a replacement that throws is contained. SetHandler returns the
 * handler it displaced, and the tests rely on that to put the earlier one back, because the
 * handler is static state that would otherwise leak into later tests. CapturedErrors does the same
 * swap for the length of a scope.
 */
#include "engine/async/UnhandledErrors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/engine/async/AsyncTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::UnhandledErrors;

TEST(UnhandledErrors, DefaultHandlerWritesTheExceptionLog) {
    testing_support::LogCapture log;
    // A null handler selects the built-in one. The null exception reported below must leave no
    // entry, so exactly one text is expected from two reports.
    auto previous = UnhandledErrors::SetHandler(nullptr);
    UnhandledErrors::Report(std::make_exception_ptr(std::runtime_error("lost save")));
    UnhandledErrors::Report(nullptr);
    UnhandledErrors::SetHandler(previous);
    auto texts = log->Texts(engine::LogLevel::Exception);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("runtime_error"), std::string::npos);
    EXPECT_NE(texts[0].find("lost save"), std::string::npos);
}

TEST(UnhandledErrors, HandlerReplacesTheDefaultAndCanBeRestored) {
    std::vector<std::string> outer;
    auto original = UnhandledErrors::SetHandler([&](const std::exception_ptr&) { outer.push_back("outer"); });
    {
        // Takes over reports only until the block ends, so the outer handler sees one of the two
        // reports.
        async_test::CapturedErrors inner;
        UnhandledErrors::Report(std::make_exception_ptr(std::runtime_error("to inner")));
        EXPECT_EQ(inner.Count(), 1u);
    }
    UnhandledErrors::Report(std::make_exception_ptr(std::runtime_error("to outer")));
    EXPECT_EQ(outer, (std::vector<std::string>{"outer"}));
    // The lambda refers to the local vector and must be uninstalled before that vector goes away.
    UnhandledErrors::SetHandler(original);
}

TEST(UnhandledErrors, ThrowingHandlerIsLoggedNotPropagated) {
    testing_support::LogCapture log;
    auto previous =
        UnhandledErrors::SetHandler([](const std::exception_ptr&) { throw std::logic_error("bad handler"); });
    EXPECT_NO_THROW(UnhandledErrors::Report(std::make_exception_ptr(std::runtime_error("original"))));
    UnhandledErrors::SetHandler(previous);
    EXPECT_TRUE(log->Contains("bad handler"));
    EXPECT_TRUE(log->Contains("original"));
}

TEST(UnhandledErrors, ReportsFromManyThreadsWhileTheHandlerChanges) {
    async_test::CapturedErrors captured;
    std::atomic<int> other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                UnhandledErrors::Report(std::make_exception_ptr(std::runtime_error("x")));
            }
        });
    }
    // Swapping handlers underneath the reporters must neither lose nor duplicate a report.
    for (int i = 0; i < 50; ++i) {
        // A report landing between these two calls counts in `other`, the rest in `captured`.
        // Together they must make 4 threads × 200 reports = 800.
        auto mine = UnhandledErrors::SetHandler([&](const std::exception_ptr&) { other.fetch_add(1); });
        UnhandledErrors::SetHandler(mine);
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(captured.Count() + static_cast<size_t>(other.load()), 800u);
}

}  // namespace
