/*
 * Checks how a level number becomes a level id. Numbers count from 1 through the tutorials, then
 * through the main list; past its end the last level repeats, the list cycles from a start number,
 * or a random pick is made, depending on the settings. GetLevelOrder makes the entry and keeps it,
 * while PeekLevelOrder answers without picking and gives null where it cannot. The tests compare
 * the two calls, and hold the random picks to be stable per number and to depend on the seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Configs/detail/StraightLevelsOrder.h"

namespace {

// Numbered from 1, so that an id shows its place: Ids("m", 3) gives m1, m2, m3. A count of 0 gives
// an empty list.
std::vector<std::string> Ids(const std::string& prefix, int count) {
    std::vector<std::string> ids;
    for (int i = 1; i <= count; ++i) ids.push_back(prefix + std::to_string(i));
    return ids;
}

// The defaults turn random picks off and start both ranges at 1, so a call spells out just the
// settings it is about.
game::StraightLevelsOrder Order(int tutorials, int mains, bool cycling, int cyclingStart = 1,
                                bool random = false, int randomStart = 1) {
    game::StraightLevelsOrder order;
    order.TutorialLevelsOrder = Ids("t", tutorials);
    order.MainLevelsOrder = Ids("m", mains);
    order.CyclingEnabled = cycling;
    order.CyclingStartNumber = cyclingStart;
    order.RandomEnabled = random;
    order.RandomStartNumber = randomStart;
    return order;
}

struct OrderCase {
    const char* name;
    int tutorials;
    int mains;
    bool cycling;
    int cyclingStart;
    int level;
    const char* id;
    bool tutorial;
};

class LevelOrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LevelOrderCases, MapsTheNumberToItsId) {
    const auto& c = GetParam();
    // With 4 mains and a start of 4 the cycle is one level long, so level 9 gives m4. Without
    // cycling, 1 tutorial and 3 mains end at level 4, and 5 or 1000 both give m3.
    auto order = Order(c.tutorials, c.mains, c.cycling, c.cyclingStart);
    auto peeked = order.PeekLevelOrder(c.level);
    ASSERT_TRUE(peeked) << "no random pick is needed";
    EXPECT_EQ(peeked->LevelId(), c.id);
    auto entry = order.GetLevelOrder(c.level);
    EXPECT_EQ(entry->LevelId(), c.id);
    EXPECT_EQ(entry->IsTutorial(), c.tutorial);
}

// T = 2, M = 10, cycling from 3: levels 3-12 are main 1-10, 13 is main 3, 20 main 10, 21 main 3 again.
INSTANTIATE_TEST_SUITE_P(StraightLevelsOrder, LevelOrderCases,
                         ::testing::Values(OrderCase{"FirstTutorial", 2, 10, true, 3, 1, "t1", true},
                                           OrderCase{"LastTutorial", 2, 10, true, 3, 2, "t2", true},
                                           OrderCase{"FirstMain", 2, 10, true, 3, 3, "m1", false},
                                           OrderCase{"LastMain", 2, 10, true, 3, 12, "m10", false},
                                           OrderCase{"CycleStarts", 2, 10, true, 3, 13, "m3", false},
                                           OrderCase{"CycleEnds", 2, 10, true, 3, 20, "m10", false},
                                           OrderCase{"CycleRepeats", 2, 10, true, 3, 21, "m3", false},
                                           OrderCase{"CycleFromLastIsTheLast", 0, 4, true, 4, 9, "m4", false},
                                           OrderCase{"NoTutorials", 0, 3, true, 1, 1, "m1", false},
                                           OrderCase{"NoTutorialsCycle", 0, 3, true, 1, 4, "m1", false},
                                           OrderCase{"NoCyclingRepeatsLast", 1, 3, false, 1, 5, "m3", false},
                                           OrderCase{"NoCyclingFarAhead", 1, 3, false, 1, 1000, "m3", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StraightLevelsOrder, SameNumberGivesTheSameEntryObject) {
    auto order = Order(1, 3, true);
    EXPECT_EQ(order.GetLevelOrder(2).get(), order.GetLevelOrder(2).get());
    auto random = Order(1, 3, true, 1, true);
    // The list ends at level 1 + 3 = 4, so 50 is a random pick and must be kept, not picked again.
    EXPECT_EQ(random.GetLevelOrder(50).get(), random.GetLevelOrder(50).get());
}

TEST(StraightLevelsOrder, RandomPicksStayInRangeAreStablePerNumberAndFollowTheSeed) {
    auto order = Order(1, 6, true, 1, true, 4);
    std::set<std::string> picked;
    std::vector<std::string> first;
    // 1 tutorial and 6 mains end at level 7, so 8 is the first random one; 200 picks are enough
    // for each of the three candidates to turn up.
    for (int level = 8; level < 208; ++level) {
        auto id = order.GetLevelOrder(level)->LevelId();
        first.push_back(id);
        picked.insert(id);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"m4", "m5", "m6"}));  // from RandomStartNumber to the last
    for (int level = 8; level < 208; ++level)
        EXPECT_EQ(order.GetLevelOrder(level)->LevelId(), first[level - 8]);
    EXPECT_EQ(order.GetLevelOrder(7)->LevelId(), "m6");  // inside the main list nothing is random

    // A new object with the same seed makes the same picks; another seed makes others.
    auto same = Order(1, 6, true, 1, true, 4);
    auto other = Order(1, 6, true, 1, true, 4);
    // Seeded before the first pick, since picks already made are kept.
    other.SeedRandom(12345);
    EXPECT_TRUE(other.IsRandomSeeded());
    std::vector<std::string> sameIds, otherIds;
    for (int level = 8; level < 208; ++level) {
        sameIds.push_back(same.GetLevelOrder(level)->LevelId());
        otherIds.push_back(other.GetLevelOrder(level)->LevelId());
    }
    EXPECT_EQ(sameIds, first);
    EXPECT_NE(otherIds, first);
}

TEST(StraightLevelsOrder, PeekingAheadPicksNothing) {
    auto order = Order(1, 3, true, 1, true);
    EXPECT_EQ(order.PeekLevelOrder(3)->LevelId(), "m2");
    // Level 5 is the first past 1 + 3, and its pick has not been made yet.
    EXPECT_EQ(order.PeekLevelOrder(5), nullptr) << "a random pick";
    EXPECT_EQ(order.PeekLevelOrder(0), nullptr);
    EXPECT_EQ(Order(1, 0, true).PeekLevelOrder(2), nullptr) << "GetLevelOrder would throw";
    // Peeks between the picks leave them as a run without peeks makes them.
    auto plain = Order(1, 3, true, 1, true);
    for (int level = 1; level < 40; ++level) {
        // Looks one level ahead of the pick made next; a peek that used up a random number would
        // shift the later ids away from plain's.
        order.PeekLevelOrder(level + 1);
        EXPECT_EQ(order.GetLevelOrder(level)->LevelId(), plain.GetLevelOrder(level)->LevelId()) << level;
        EXPECT_EQ(order.PeekLevelOrder(level), order.GetLevelOrder(level)) << "a pick made is seen";
    }
}

TEST(StraightLevelsOrder, OutOfRangeNumbersAndSettingsFail) {
    EXPECT_THROW(Order(1, 3, true).GetLevelOrder(0), std::out_of_range);
    EXPECT_THROW(Order(1, 3, true).GetLevelOrder(-4), std::out_of_range);
    EXPECT_THROW(Order(1, 0, true).GetLevelOrder(2), std::out_of_range);   // no main levels
    EXPECT_THROW(Order(1, 0, false).GetLevelOrder(2), std::out_of_range);  // no last main level either
    EXPECT_EQ(Order(1, 0, true).GetLevelOrder(1)->LevelId(), "t1");        // tutorials still work
    // Valid starts for 3 main levels are 1 to 3, so 0 and 4 lie just outside on either side. They
    // are checked when a level past the list is asked for, which is why level 3 still works.
    for (int start : {0, 4}) {
        EXPECT_THROW(Order(0, 3, true, start).GetLevelOrder(4), std::out_of_range) << start;
        EXPECT_THROW(Order(0, 3, true, 1, true, start).GetLevelOrder(4), std::out_of_range) << start;
        EXPECT_EQ(Order(0, 3, true, start).GetLevelOrder(3)->LevelId(), "m3");  // only past the list
    }
    auto order = Order(0, 3, true, 9);
    EXPECT_THROW(order.GetLevelOrder(4), std::out_of_range);
    // Level 4 is one past the list, so it takes the start itself, main 2. The setting is read at
    // the call, so correcting it is enough.
    order.CyclingStartNumber = 2;
    EXPECT_EQ(order.GetLevelOrder(4)->LevelId(), "m2");  // a failure is not cached
}

}  // namespace
