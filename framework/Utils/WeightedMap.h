#pragma once
// The weighted map: entries in insertion order and their cumulative ranges.
#include <memory>
#include <sstream>
#include <string>

#include "engine/base/SeededRandom.h"
#include "framework/Utils/IProbabilityMap.h"

namespace corvela {

/// Draws with the generator given at construction (shared, so filtered maps draw from the same sequence).
/// Main thread only.
template <class T>
class WeightedMap final : public IProbabilityMap<T> {
public:
    explicit WeightedMap(std::shared_ptr<engine::SeededRandom> random) : random(std::move(random)) {}

    void Add(T item, std::int32_t weight) override {
        tuples.emplace_back(std::move(item), weight);
        Rebuild();
    }
    void Add(T item) override { Add(std::move(item), 1); }
    void Remove(const T& item) override {
        if (tuples.empty()) return;
        for (auto it = tuples.rbegin(); it != tuples.rend(); ++it) {
            if (it->first == item) {
                tuples.erase(std::next(it).base());
                break;
            }
        }
        Rebuild();
    }
    void Clear() override {
        tuples.clear();
        Rebuild();
    }
    std::optional<T> Get() override {
        // A total of 0 (only weightless entries) leaves nothing to draw from.
        if (tuples.empty() || ceil <= 0) return std::nullopt;
        const auto a = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(random->Next()) * static_cast<std::uint64_t>(ceil)) >> 32);
        for (size_t i = 0; i < tuples.size(); ++i) {
            if (weights[i].first < a + 1 && a + 1 <= weights[i].second) return tuples[i].first;
        }
        return std::nullopt;
    }
    std::unique_ptr<IProbabilityMap<T>> Where(const std::function<bool(const T&)>& predicate) const override {
        auto map = std::make_unique<WeightedMap<T>>(random);
        for (const auto& [item, weight] : tuples)
            if (predicate(item)) map->Add(item, weight);
        return map;
    }
    const std::vector<std::pair<T, std::int32_t>>& GetTuples() const override { return tuples; }

    /// Sum of the weights as of the last change that left at least one entry.
    std::int32_t Ceil() const { return ceil; }

    /// "WeightedMap :tuples=" and the entries as (item, weight) pairs.
    std::string ToString() const {
        std::ostringstream out;
        out << "WeightedMap :tuples=[";
        for (size_t i = 0; i < tuples.size(); ++i)
            out << (i ? ", " : "") << "(" << tuples[i].first << ", " << tuples[i].second << ")";
        out << "]";
        return out.str();
    }

private:
    void Rebuild() {
        weights.clear();
        std::int64_t sum = 0;
        for (const auto& tuple : tuples) {
            weights.emplace_back(sum, sum + tuple.second);
            sum += tuple.second;
        }
        if (!tuples.empty()) ceil = static_cast<std::int32_t>(sum);
    }

    std::shared_ptr<engine::SeededRandom> random;
    std::vector<std::pair<T, std::int32_t>> tuples;
    std::vector<std::pair<std::int64_t, std::int64_t>> weights;
    std::int32_t ceil = 0;
};

}  // namespace corvela
