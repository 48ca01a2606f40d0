#pragma once
// One position of the level order: which level id plays at a level number, and whether it is a tutorial.
#include <string>
#include <utility>

namespace game {

/// An entry of the level order; immutable.
class OrderedLevel {
public:
    OrderedLevel(std::string levelId, bool isTutorial)
        : levelId(std::move(levelId)), isTutorial(isTutorial) {}

    /// The level id to look the level config up by.
    const std::string& LevelId() const { return levelId; }
    /// True for the positions of the tutorial list.
    bool IsTutorial() const { return isTutorial; }

private:
    std::string levelId;
    bool isTutorial;
};

}  // namespace game
