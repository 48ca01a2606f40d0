/*
 * Turns a level number, counted from 1, into a level: tutorials first, then the main levels, then
 * whatever the cycling flags choose. Lookups go through a cache, so a randomly picked level stays
 * the same when asked for again. Peeking shares that cache but neither fills it nor draws a random
 * number.
 */
#include "game/Configs/detail/StraightLevelsOrder.h"

#include <stdexcept>

namespace game {

namespace {

std::out_of_range OutOfRange(const std::string& what) {
    return std::out_of_range("Level order: " + what);
}

}  // namespace

std::shared_ptr<const OrderedLevel> StraightLevelsOrder::GetLevelOrder(int levelNumber) {
    if (auto it = cache.find(levelNumber); it != cache.end()) return it->second;
    // A throw here leaves the cache untouched, so a failed number is computed afresh next time.
    auto entry = Compute(levelNumber);
    cache.emplace(levelNumber, entry);
    return entry;
}

std::shared_ptr<const OrderedLevel> StraightLevelsOrder::PeekLevelOrder(int levelNumber) {
    if (auto it = cache.find(levelNumber); it != cache.end()) return it->second;
    // Signed arithmetic keeps a number below 1 negative instead of wrapping to a huge unsigned
    // value.
    const long long pastMains = static_cast<long long>(levelNumber) - 1 -
                                static_cast<long long>(TutorialLevelsOrder.size() + MainLevelsOrder.size());
    // Computing a random level here would advance the generator and could name a different level
    // than GetLevelOrder later picks, so the answer is null until that one is cached.
    if (pastMains >= 0 && CyclingEnabled && RandomEnabled) return nullptr;
    try {
        return Compute(levelNumber);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

void StraightLevelsOrder::SeedRandom(std::uint64_t seed) {
    random.seed(seed);
    randomSeeded = true;
}

std::shared_ptr<const OrderedLevel> StraightLevelsOrder::Compute(int levelNumber) {
    if (levelNumber < 1) throw OutOfRange("level number " + std::to_string(levelNumber) + " is below 1");
    const auto i = static_cast<size_t>(levelNumber - 1);
    const size_t tutorials = TutorialLevelsOrder.size();
    if (i < tutorials) return std::make_shared<OrderedLevel>(TutorialLevelsOrder[i], true);

    const size_t j = i - tutorials;
    const size_t mains = MainLevelsOrder.size();
    // Must precede the code below, since back() and mains - 1 need a non-empty list.
    if (mains == 0)
        throw OutOfRange("level " + std::to_string(levelNumber) +
                         " is past the tutorials and there are no main levels");
    if (j < mains) return std::make_shared<OrderedLevel>(MainLevelsOrder[j], false);

    if (!CyclingEnabled) return std::make_shared<OrderedLevel>(MainLevelsOrder.back(), false);

    const auto inMainRange = [mains](int position) {
        return position >= 1 && static_cast<size_t>(position) <= mains;
    };
    if (RandomEnabled) {
        if (!inMainRange(RandomStartNumber))
            throw OutOfRange("RandomStartNumber " + std::to_string(RandomStartNumber) + " is outside 1.." +
                             std::to_string(mains));
        // Both bounds are inclusive indices, so the pick runs from the start position through the
        // last main level.
        std::uniform_int_distribution<size_t> pick(static_cast<size_t>(RandomStartNumber - 1), mains - 1);
        return std::make_shared<OrderedLevel>(MainLevelsOrder[pick(random)], false);
    }
    if (!inMainRange(CyclingStartNumber))
        throw OutOfRange("CyclingStartNumber " + std::to_string(CyclingStartNumber) + " is outside 1.." +
                         std::to_string(mains));
    const auto start = static_cast<size_t>(CyclingStartNumber - 1);
    const size_t cycleLength = mains - start;
    // With 5 main levels and CyclingStartNumber 3, start is 2 and cycleLength 3: j = 5, 6, 7 give
    // indices 2, 3, 4, and j = 8 returns to 2.
    return std::make_shared<OrderedLevel>(MainLevelsOrder[((j - mains) % cycleLength) + start], false);
}

}  // namespace game
