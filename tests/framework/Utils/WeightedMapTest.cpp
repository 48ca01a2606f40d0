// Weighted random choice and the picker that skips excluded items.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "framework/Utils/RandomPicker.h"
#include "framework/Utils/WeightedMap.h"

namespace {

using Map = corvela::WeightedMap<std::string>;

// The seed is fixed, so a run of draws repeats exactly and the ratio limits below cannot pass on
// one run and fail on the next. Each call makes a new generator, so maps in different tests do not
// share a sequence.
std::shared_ptr<engine::SeededRandom> Seeded() {
    return std::make_shared<engine::SeededRandom>(42);
}

std::map<std::string, int> Draw(corvela::IProbabilityMap<std::string>& map, int n) {
    std::map<std::string, int> counts;
    for (int i = 0; i < n; ++i) {
        auto item = map.Get();
        counts[item ? *item : "<none>"]++;
    }
    return counts;
}

TEST(WeightedMapTest, DrawsInProportionToTheWeights) {
    Map map(Seeded());
    map.Add("A", 1);
    map.Add("B", 3);
    auto counts = Draw(map, 8000);
    EXPECT_EQ(counts.size(), 2u);
    // Weights 1 and 3 lead to about 2000 and 6000 of the 8000 draws, a ratio near 3; the limits
    // leave room for chance.
    const double ratio = static_cast<double>(counts["B"]) / counts["A"];
    EXPECT_GT(ratio, 2.7);
    EXPECT_LT(ratio, 3.3);

    map.Remove("A");
    EXPECT_EQ(Draw(map, 200), (std::map<std::string, int>{{"B", 200}}));
}

TEST(WeightedMapTest, RemoveTakesTheLastEntryOfTheItem) {
    Map map(Seeded());
    map.Add("A", 2);
    map.Add("B", 3);
    map.Add("A", 5);
    map.Remove("A");
    ASSERT_EQ(map.GetTuples().size(), 2u);
    EXPECT_EQ(map.GetTuples()[0], std::make_pair(std::string("A"), 2));
    // The removed entry is the later (A, 5), so the ceiling falls from 10 to 2 + 3 = 5.
    EXPECT_EQ(map.Ceil(), 5);
    EXPECT_EQ(map.ToString(), "WeightedMap :tuples=[(A, 2), (B, 3)]");
}

TEST(WeightedMapTest, AClearedMapGivesNoneUntilItemsComeBack) {
    Map map(Seeded());
    map.Add("A", 4);
    map.Clear();
    EXPECT_FALSE(map.Get());
    map.Add("C");
    // C came in with the default weight 1 and D adds 0, so the ceiling stays 1 and D is not drawn.
    map.Add("D", 0);
    EXPECT_EQ(map.Ceil(), 1);
    EXPECT_EQ(Draw(map, 100), (std::map<std::string, int>{{"C", 100}}));
}

TEST(WeightedMapTest, OnlyWeightlessItemsGiveNone) {
    Map map(Seeded());
    map.Add("Z", 0);
    EXPECT_FALSE(map.Get());
}

TEST(WeightedMapTest, WhereKeepsTheWeightsOfTheItemsItKeeps) {
    Map map(Seeded());
    map.Add("A", 1);
    map.Add("B", 3);
    map.Add("C", 6);
    auto filtered = map.Where([](const std::string& item) { return item != "C"; });
    const auto& tuples = filtered->GetTuples();
    ASSERT_EQ(tuples.size(), 2u);
    EXPECT_EQ(tuples[0].second + tuples[1].second, 4);
    EXPECT_EQ(tuples[1], std::make_pair(std::string("B"), 3));
    EXPECT_EQ(map.GetTuples().size(), 3u) << "the original keeps its items";
}

TEST(RandomPickerTest, SkipsExcludedItemsAndGivesNoneWhenNothingDrawableIsLeft) {
    struct Case {
        const char* name;
        std::map<std::string, int> items;
        std::vector<std::string> excluded;
        std::optional<std::string> only;  // the one item every draw gives; none: every draw gives none
    };
    const Case cases[] = {
        {"one of two excluded", {{"A", 1}, {"B", 3}}, {"B"}, "A"},
        {"every item excluded", {{"A", 1}, {"B", 3}}, {"A", "B"}, std::nullopt},
        {"only a weightless item left", {{"A", 0}, {"B", 3}}, {"B"}, std::nullopt},
        {"empty map", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto map = std::make_shared<Map>(Seeded());
        for (const auto& [item, weight] : c.items) map->Add(item, weight);
        corvela::RandomPicker<std::string> picker(map);
        for (const auto& item : c.excluded) picker.Exclude(item);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(picker.Get(), c.only) << c.name;
        picker.Reset();
        // The empty map is left out because it has nothing to draw even after Reset; the other
        // cases each hold B with weight 3, so a draw must succeed once the exclusions are gone.
        if (!c.items.empty()) {
            EXPECT_TRUE(picker.Get()) << c.name << " after Reset";
        }
    }
}

}  // namespace
