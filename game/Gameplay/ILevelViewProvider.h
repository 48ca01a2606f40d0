#pragma once
// Where the gameplay finds the current level's view.
namespace game {

class DrowselLevelView;

/// Main thread only.
class ILevelViewProvider {
public:
    virtual ~ILevelViewProvider() = default;
    /// The view of the most recently loaded level, or null (before the first FindLevelView(), or when
    /// the area's root has none). Valid while that area exists.
    virtual DrowselLevelView* GetDrowselLevelView() const = 0;
    /// Looks the view up on the root of the level parent's current area.
    virtual void FindLevelView() = 0;
};

}  // namespace game
