#pragma once
// A weighted random choice over items of one type.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvela {

/// Items with 32-bit weights; an item is drawn with probability weight ÷ total. Main thread only.
template <class T>
class IProbabilityMap {
public:
    virtual ~IProbabilityMap() = default;

    virtual void Add(T item, std::int32_t weight) = 0;
    /// Adds `item` with weight 1.
    virtual void Add(T item) = 0;
    /// Removes the last entry of `item`; nothing when it is not there.
    virtual void Remove(const T& item) = 0;
    virtual void Clear() = 0;
    /// A random item, or none when the map is empty or every weight is 0.
    virtual std::optional<T> Get() = 0;
    /// A new map over the same generator with the entries whose item satisfies `predicate`, weights kept.
    virtual std::unique_ptr<IProbabilityMap<T>> Where(
        const std::function<bool(const T&)>& predicate) const = 0;
    /// The entries in insertion order.
    virtual const std::vector<std::pair<T, std::int32_t>>& GetTuples() const = 0;
};

}  // namespace corvela
