#pragma once
// The clock the ad history and capping read, so tests can bring their own.
#include <chrono>

namespace corvela {

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    /// The current UTC time.
    virtual std::chrono::system_clock::time_point CurrentTime() const = 0;
};

}  // namespace corvela
