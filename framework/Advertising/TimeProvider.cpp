/*
 * Answers each call with a new reading of the system clock.
 */
#include "framework/Advertising/TimeProvider.h"

namespace corvela {

std::chrono::system_clock::time_point TimeProvider::CurrentTime() const {
    return std::chrono::system_clock::now();
}

}  // namespace corvela
