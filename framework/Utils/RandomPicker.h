#pragma once
// Draws from a probability map, skipping the items excluded so far.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "framework/Utils/IProbabilityMap.h"

namespace corvela {

/// Keeps a reference to its map (shared). Main thread only.
template <class T>
class RandomPicker {
public:
    explicit RandomPicker(std::shared_ptr<IProbabilityMap<T>> map) : map(std::move(map)) {}

    /// Later draws skip `item`.
    void Exclude(T item) { excluded.push_back(std::move(item)); }
    /// Forgets every exclusion.
    void Reset() { excluded.clear(); }

    /// A drawn item that is not excluded; none when the map is empty or every item with a positive weight
    /// is excluded (drawing on would never end).
    std::optional<T> Get() {
        const auto& tuples = map->GetTuples();
        const bool drawable = std::any_of(tuples.begin(), tuples.end(), [this](const auto& tuple) {
            return tuple.second > 0 && !IsExcluded(tuple.first);
        });
        if (!drawable) return std::nullopt;
        for (;;) {
            auto item = map->Get();
            if (!item) return std::nullopt;
            if (!IsExcluded(*item)) return item;
        }
    }

private:
    bool IsExcluded(const T& item) const {
        return std::find(excluded.begin(), excluded.end(), item) != excluded.end();
    }

    std::shared_ptr<IProbabilityMap<T>> map;
    std::vector<T> excluded;
};

}  // namespace corvela
