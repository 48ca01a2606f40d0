/*
 * Finds an existing key by a linear scan, which keeps the entries in insertion order and suits the
 * few parameters an event carries.
 */
#include "game/Game.Analytics/Parameters.h"

#include <algorithm>

namespace game {

Parameters& Parameters::Add(const std::string& key, corvela::AnalyticsValue value) {
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&key](const auto& entry) { return entry.first == key; });
    if (found != entries.end()) {
        found->second = std::move(value);
    } else {
        entries.emplace_back(key, std::move(value));
    }
    return *this;
}

}  // namespace game
