#pragma once
// Placement of a UI object inside its parent's rectangle, next to the object's Transform:
//
//   size             = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference = the point between the anchor corners that `pivot` picks, in the parent's rect
//   Transform local position (x, y) = anchor reference + anchoredPosition (z is left alone)
//
// All values are canvas units, y up, anchors and pivot 0..1 from the parent's bottom-left corner. The
// RectTransform drives the Transform's local x and y; moving the Transform directly (a tween, a world
// position set by code) is taken into the anchored position, so both stay in step. The Transform's scale
// scales the rectangle about the pivot; rotations are not applied to UI rectangles.
//
// Layout is lazy: the size and anchor reference are recomputed only when this element's values or its
// parent's size or pivot changed, at the next query or canvas pass. Main thread only.
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
namespace detail {
class UiTree;
}

/// Anchors, pivot, anchored position and size of one UI element.
class RectTransform final : public Component {
public:
    RectTransform() = default;

    /// Lower-left anchor corner as a fraction of the parent's rectangle; (0.5, 0.5) at creation.
    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    /// Upper-right anchor corner as a fraction of the parent's rectangle; (0.5, 0.5) at creation.
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    /// Both anchor corners at once.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    /// The point of the rectangle that sits at the Transform's position (0..1 of its size); centre at
    /// creation.
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(glm::vec2 value);
    /// Offset of the pivot from the anchor reference, canvas units (includes moves made on the Transform).
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    /// Size added to the anchors' span, canvas units; (100, 100) at creation.
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 value);
    /// Sets sizeDelta so that Size() becomes `size` under the current anchors.
    void SetSize(glm::vec2 size);

    /// Size of the rectangle, canvas units, before the Transform's scale.
    glm::vec2 Size() const;
    /// The rectangle in its own local space: relative to the pivot, canvas units, y up.
    UiRect Rect() const;
    /// The rectangle in canvas units from the root canvas's bottom-left corner (y up), scales included.
    UiRect CanvasRect() const;
    /// The rectangle in screen pixels (origin top left, y down), scales included.
    UiRect ScreenRect() const;
    /// A screen pixel (origin top left) as a point of Rect()'s space.
    glm::vec2 ScreenToLocalPoint(glm::vec2 screen) const;

    /// The outermost enabled Canvas above (or on) this object, or nullptr.
    Canvas* RootCanvas() const;
    /// Brings this element's layout (and its ancestors') up to date and places the Transform.
    void UpdateLayout() const;

protected:
    void Awake() override;

private:
    friend class Canvas;
    friend class detail::UiTree;

    /// A value of this element changed: its layout is stale, and so are the kept UI lists.
    void MarkChanged();
    /// Takes a move of the Transform made since the last layout into the anchored position.
    void AbsorbTransform() const;
    /// Recomputes what changed against `parent` (already up to date; null: no parent rectangle).
    void Refresh(const RectTransform* parent) const;
    const RectTransform* ResolveParent() const;
    /// Screen height used to turn UI world y (up from the bottom) into screen y.
    float ScreenHeight() const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    mutable glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Layout cache.
    mutable bool dirty = true;
    mutable bool placed = false;  // the Transform's x, y were written at least once
    mutable glm::vec2 size{0.0f};
    mutable glm::vec2 layoutPivot{0.5f};
    mutable glm::vec2 anchorReference{0.0f};
    mutable glm::vec2 writtenLocal{0.0f};
    // Bumped whenever size or pivot change: children compare it to know their own layout is stale.
    mutable std::uint64_t revision = 1;
    mutable const RectTransform* layoutParent = nullptr;
    mutable std::uint64_t layoutParentRevision = 0;
    mutable const GameObject* parentObject = nullptr;
    mutable std::weak_ptr<RectTransform> parentRect;
    Canvas* drivingCanvas = nullptr;  // the Canvas on this object, which sizes it when it is a root
};

}  // namespace engine
