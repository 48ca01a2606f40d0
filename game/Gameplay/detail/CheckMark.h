#pragma once
// One mark of the level progress bar: an empty circle that fills, with a small pop, once it is done.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

/// The root of the check-mark template. Done() and Undone() switch the two icons at once; the pop plays
/// at the end of the frame, and only when the mark is done then but was not at the previous frame's end,
/// so re-ticking an already ticked mark (the bar ticks every mark again on every change) never pops it
/// twice. Main thread only.
class CheckMark final : public engine::Component {
public:
    /// Position of the mark in its bar, from 0.
    int Id = 0;
    /// Set in content: shown while done.
    engine::GameObject* DoneIcon = nullptr;
    /// Set in content: shown while not done.
    engine::GameObject* UndoneIcon = nullptr;
    /// Set in content: seconds of the pop (scaled time).
    float popDuration = 0.3f;
    /// Set in content: the filled circle's size, relative to its own, when the pop begins.
    float popFrom = 0.3f;

    /// Ticks the mark: shows DoneIcon, hides UndoneIcon.
    void Done();
    /// Unticks the mark: hides DoneIcon, shows UndoneIcon.
    void Undone();
    /// True while ticked.
    bool IsDone() const { return isDone; }

protected:
    void LateUpdate() override;

private:
    void Pop();

    bool isDone = false;
    bool wasDone = false;
};

}  // namespace game
