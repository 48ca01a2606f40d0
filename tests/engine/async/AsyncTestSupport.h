#pragma once
// Helpers for the asynchronous-layer tests: capturing unobserved failures and bounded waits.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "engine/async/UnhandledErrors.h"

namespace async_test {

/// Generous bound for anything that waits on another thread; only reached when something is broken.
inline constexpr std::chrono::seconds Patience{30};

/// Routes `UnhandledErrors` into a list while alive; restores the previous handler afterwards.
class CapturedErrors {
public:
    CapturedErrors()
        : previous(engine::UnhandledErrors::SetHandler([this](std::exception_ptr error) {
              std::lock_guard lock(mutex);
              errors.push_back(std::move(error));
          })) {}
    ~CapturedErrors() { engine::UnhandledErrors::SetHandler(previous); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    size_t Count() const {
        std::lock_guard lock(mutex);
        return errors.size();
    }
    /// The what() texts of the reported failures, in report order.
    std::vector<std::string> Messages() const {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const auto& error : errors) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                out.emplace_back(e.what());
            } catch (...) {
                out.emplace_back("?");
            }
        }
        return out;
    }

private:
    mutable std::mutex mutex;
    std::vector<std::exception_ptr> errors;
    engine::UnhandledErrors::Handler previous;
};

/// Waits (bounded) for `future`; false when it did not become ready in time.
template <class T>
bool Ready(std::future<T>& future) {
    return future.wait_for(Patience) == std::future_status::ready;
}

}  // namespace async_test
