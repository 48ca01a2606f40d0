#pragma once
// The process-wide place where failures nobody else will see end up: faulted tasks whose failure was never
// observed, and exceptions escaping thread-pool jobs, timer callbacks and completion callbacks.
#include <exception>
#include <functional>

namespace engine {

/// Process-wide reporter of unobserved failures. Thread-safe; Report may be called from any thread.
class UnhandledErrors {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    /// Hands `error` to the current handler (by default `Log::Exception`), on the calling thread.
    /// A null `error` is ignored. A handler that throws is logged, never propagated.
    static void Report(const std::exception_ptr& error) noexcept;
    /// Replaces the handler; an empty handler restores the default. Returns the previous handler (empty
    /// when it was the default) so callers can restore it. Reports already running keep the old handler.
    static Handler SetHandler(Handler handler);
};

}  // namespace engine
