#pragma once
// Private to engine/ui: the one walk over a canvas that lays it out and lists its graphics in draw
// order with what they inherit (canvas-group alpha and raycast blocking, press scales).
#include <vector>

#include "Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Canvas;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace engine::detail {

/// One enabled graphic of an active object, in draw order.
struct UiNode {
    Graphic* graphic = nullptr;
    /// Laid-out rectangle in screen pixels (what raycasts test; no press scale).
    UiRect layoutRect;
    /// Drawn placement (press scales applied, group alpha).
    GraphicPlacement placement;
    /// False when a canvas group above lets raycasts through.
    bool blocksRaycasts = true;
};

/// Canvas walks.
class UiTree {
public:
    /// `canvas` laid out, and its graphics in draw order. The walk is kept until something in the canvas's
    /// subtree changes (its object's UiChangesWithin() moves on) or the screen does, so a frame that changed
    /// nothing in this canvas neither walks nor lays it out; the list lives until the next call for that
    /// canvas after a change.
    static const std::vector<UiNode>& Nodes(Canvas& canvas);
    /// Counts a change of `changed`'s UI settings at its object (and so in its engine's UiChanges()).
    static void Changed(const Component& changed);
    /// The laid-out rectangle of `rect` in screen pixels, from its Transform (layout must be current).
    static UiRect ScreenRectOf(const RectTransform& rect, float screenHeight);
    /// Screen pixels per canvas unit along the element's y axis (layout must be current).
    static float PixelsPerUnit(const RectTransform& rect);
    /// Brings `rect` up to date against its already current `parent` (null: no parent rectangle).
    static void Refresh(const RectTransform& rect, const RectTransform* parent);
};

}  // namespace engine::detail
