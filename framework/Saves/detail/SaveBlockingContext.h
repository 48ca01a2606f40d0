#pragma once
// The reasons for which saving can be blocked.
#include <string_view>

namespace corvela {

/// Why saving is blocked; the save context keeps a list of them.
enum class SaveBlockingContext { Initial = 0, Tutorial = 1, Reloading = 2, Debug = 3 };

/// The member's name ("Initial", "Tutorial", "Reloading", "Debug").
constexpr std::string_view ToString(SaveBlockingContext context) {
    switch (context) {
        case SaveBlockingContext::Initial:
            return "Initial";
        case SaveBlockingContext::Tutorial:
            return "Tutorial";
        case SaveBlockingContext::Reloading:
            return "Reloading";
        case SaveBlockingContext::Debug:
            return "Debug";
    }
    return "Unknown";
}

}  // namespace corvela
