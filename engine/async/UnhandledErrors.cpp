#include "engine/async/UnhandledErrors.h"

#include <memory>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Constant-initialised so the reporter outlives every dynamically initialised object (thread pools and
// timer threads included) during static destruction.
std::mutex handlerMutex;
std::shared_ptr<const UnhandledErrors::Handler> currentHandler;

}  // namespace

void UnhandledErrors::Report(const std::exception_ptr& error) noexcept {
    if (!error) {
        return;
    }
    std::shared_ptr<const Handler> handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = currentHandler;
    }
    // Called outside the lock so a handler may itself report or replace the handler.
    try {
        if (handler) {
            (*handler)(error);
        } else {
            Log::Exception(error);
        }
    } catch (...) {
        try {
            Log::Exception(std::current_exception());
            Log::Exception(error);
        } catch (...) {
            // Nothing sensible remains when the log itself fails.
        }
    }
}

UnhandledErrors::Handler UnhandledErrors::SetHandler(Handler handler) {
    std::shared_ptr<const Handler> next;
    if (handler) {
        next = std::make_shared<const Handler>(std::move(handler));
    }
    std::shared_ptr<const Handler> previous;
    {
        std::lock_guard lock(handlerMutex);
        previous = std::exchange(currentHandler, std::move(next));
    }
    return previous ? *previous : Handler{};
}

}  // namespace engine
