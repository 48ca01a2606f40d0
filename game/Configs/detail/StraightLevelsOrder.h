#pragma once
// The configured order of levels: tutorials, main levels, then repetition (config "levels_order").
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "OrderedLevel.h"
#include "framework/Configs/JsonField.h"

namespace game {

/// Level ids by position; what follows the last main level is chosen by the cycling and random switches.
/// Answers are cached per level number for the life of the object, so a random pick is made once per
/// number and a replayed number gets the same level again. Main thread only.
struct StraightLevelsOrder {
    /// Seed of the random picks until SeedRandom is called: runs are reproducible by default.
    static constexpr std::uint64_t DefaultRandomSeed = 0x5eed'1e7e15ULL;

    /// Past the main list, repeat from `CyclingStartNumber` (or pick at random) instead of the last level.
    bool CyclingEnabled = false;
    /// 1-based position in `MainLevelsOrder` where cycling restarts.
    int CyclingStartNumber = 1;
    /// Random picks instead of cycling; read only when cycling is enabled.
    bool RandomEnabled = false;
    /// 1-based position in `MainLevelsOrder` from which random picks are made.
    int RandomStartNumber = 1;
    /// Level ids played first, in order.
    std::vector<std::string> TutorialLevelsOrder;
    /// Level ids after the tutorials, in order.
    std::vector<std::string> MainLevelsOrder;

    /// The entry for a 1-based level number (cached). Throws std::out_of_range for a number below 1, a number
    /// past the tutorials with no main levels, or a cycling/random start outside 1..main level count.
    std::shared_ptr<const OrderedLevel> GetLevelOrder(int levelNumber);
    /// The entry GetLevelOrder would give for `levelNumber` when it needs no random pick, or is cached; else
    /// nullptr, as also where GetLevelOrder would throw. Picks nothing and caches nothing, so looking ahead
    /// never changes which level a number gets.
    std::shared_ptr<const OrderedLevel> PeekLevelOrder(int levelNumber);
    /// Restarts the random picks from `seed`; entries already cached stay as they are.
    void SeedRandom(std::uint64_t seed);
    /// True once SeedRandom was called on this object.
    bool IsRandomSeeded() const { return randomSeeded; }

private:
    std::shared_ptr<const OrderedLevel> Compute(int levelNumber);

    std::map<int, std::shared_ptr<const OrderedLevel>> cache;
    std::mt19937_64 random{DefaultRandomSeed};
    bool randomSeeded = false;
};

constexpr auto JsonFieldsOf(std::type_identity<StraightLevelsOrder>) {
    using corvela::JsonField;
    using O = StraightLevelsOrder;
    return std::tuple{JsonField{"CyclingEnabled", &O::CyclingEnabled},
                      JsonField{"CyclingStartNumber", &O::CyclingStartNumber},
                      JsonField{"RandomEnabled", &O::RandomEnabled},
                      JsonField{"RandomStartNumber", &O::RandomStartNumber},
                      JsonField{"TutorialLevelsOrder", &O::TutorialLevelsOrder},
                      JsonField{"MainLevelsOrder", &O::MainLevelsOrder}};
}

}  // namespace game
