/*
 * Walks a canvas's object tree depth first, bringing each rectangle up to date before its children
 * and emitting a node per enabled graphic. Nodes() starts the walk and keeps its result on the
 * canvas; Walk::Visit recurses, passing alpha, raycast blocking and press scale down by value.
 * ScreenRectOf and PixelsPerUnit read the element's world matrix, so they give current results
 * only once Refresh has run for that element and its ancestors.
 */
#include "engine/ui/detail/UiTree.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/Selectable.h"

namespace engine::detail {

namespace {

/// p -> p * k + o: the press scales of the selectables above an element, in screen pixels.
struct Affine {
    // The scale is applied before the offset, so `o` is already in final screen pixels.
    float k = 1.0f;
    glm::vec2 o{0.0f};
    glm::vec2 Apply(glm::vec2 p) const { return p * k + o; }
};

// Copied for each child, so what one branch multiplies in never reaches its siblings.
struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    Affine visual;
};

struct Walk {
    glm::vec2 screen;
    std::vector<UiNode>* out;

    // An inactive object ends its whole branch. An object without a RectTransform lists no
    // graphics and hands its children a null parent rectangle, though its canvas group still
    // counts.
    void Visit(const GameObject& object, const RectTransform* parentRect, Inherited inherited) {
        if (!object.ActiveInHierarchy()) return;
        const RectTransform* rect = nullptr;
        const CanvasGroup* group = nullptr;
        const Selectable* selectable = nullptr;
        for (const auto& c : object.Components()) {
            Component* p = c.get();
            if (rect == nullptr) {
                if (auto* r = ComponentAs<RectTransform>(p)) {
                    rect = r;
                    continue;
                }
            }
            if (group == nullptr) {
                if (auto* g = ComponentAs<CanvasGroup>(p)) {
                    group = g;
                    continue;
                }
            }
            if (selectable == nullptr) {
                if (auto* s = dynamic_cast<Selectable*>(p)) selectable = s;
            }
        }
        if (rect != nullptr) UiTree::Refresh(*rect, parentRect);
        // A disabled group changes nothing. Otherwise alphas multiply, so 0.5 inside 0.5 gives
        // 0.25, while an ignoring group restarts both values but keeps the press scale.
        if (group != nullptr && group->IsEnabled()) {
            if (group->IgnoreParentGroups()) {
                inherited.alpha = group->Alpha();
                inherited.blocksRaycasts = group->BlocksRaycasts();
            } else {
                inherited.alpha *= group->Alpha();
                inherited.blocksRaycasts = inherited.blocksRaycasts && group->BlocksRaycasts();
            }
        }
        if (rect != nullptr) {
            if (selectable != nullptr && selectable->IsActiveAndEnabled() &&
                selectable->VisualScale() != 1.0f) {
                // Scale about the element's pivot, inside whatever scales apply above it.
                const glm::vec3 pivot = rect->GetTransform().WorldPosition();
                const glm::vec2 centre{pivot.x, screen.y - pivot.y};
                const float s = selectable->VisualScale();
                // The offset must be updated before `k`, because it needs the outer scale alone.
                // With nothing above, centre 100 and s 0.9 give o = 10 and k = 0.9: point 100
                // stays put and 200 moves to 190.
                inherited.visual.o = centre * (1.0f - s) * inherited.visual.k + inherited.visual.o;
                inherited.visual.k *= s;
            }
            // Measured at the first enabled graphic and shared by the rest, so objects without one
            // skip the matrix work.
            bool measured = false;
            UiRect layoutRect;
            float pixelsPerUnit = 1.0f;
            for (const auto& c : object.Components()) {
                auto* graphic = dynamic_cast<Graphic*>(c.get());
                if (graphic == nullptr || !graphic->IsEnabled()) continue;
                if (!measured) {
                    layoutRect = UiTree::ScreenRectOf(*rect, screen.y);
                    pixelsPerUnit = UiTree::PixelsPerUnit(*rect);
                    measured = true;
                }
                UiNode node;
                node.graphic = graphic;
                node.layoutRect = layoutRect;
                node.placement.screenRect = {inherited.visual.Apply(layoutRect.min),
                                             layoutRect.size * inherited.visual.k};
                node.placement.pixelsPerUnit = pixelsPerUnit * inherited.visual.k;
                node.placement.alpha = inherited.alpha;
                node.placement.screenSize = screen;
                node.blocksRaycasts = inherited.blocksRaycasts;
                out->push_back(node);
            }
        }
        // Children follow their parent's own graphics, which makes the list pre-order.
        for (const auto& child : object.Children()) Visit(*child, rect, inherited);
    }
};

}  // namespace

void UiTree::Refresh(const RectTransform& rect, const RectTransform* parent) {
    rect.Refresh(parent);
}

const std::vector<UiNode>& UiTree::Nodes(Canvas& canvas) {
    // Only the canvas's own subtree and the screen go into its walk (the walk starts from nothing inherited),
    // so changes elsewhere, such as another canvas's animation, leave the list as it is.
    const GameObject& object = canvas.GetGameObject();
    const std::uint64_t now = object.UiChangesWithin();
    const glm::vec2 screen = canvas.ScreenSize();
    const bool asRoot = canvas.IsRootCanvas();
    // All three must match: the screen size enters each node's placement, and the change count
    // alone would not show a resize.
    if (canvas.nodesAt == now && canvas.nodesScreen == screen && canvas.nodesAsRoot == asRoot)
        return canvas.nodes;
    canvas.nodes.clear();
    Walk walk{screen, &canvas.nodes};
    walk.Visit(object, nullptr, {});
    // Counted from before the walk: when the walk's own placing of elements moved something, the next call
    // walks once more and finds everything in place.
    canvas.nodesAt = now;
    canvas.nodesScreen = screen;
    canvas.nodesAsRoot = asRoot;
    return canvas.nodes;
}

void UiTree::Changed(const Component& changed) {
    changed.GetGameObject().NoteUiChange();
}

UiRect UiTree::ScreenRectOf(const RectTransform& rect, float screenHeight) {
    const glm::mat4& m = rect.GetTransform().LocalToWorldMatrix();
    // The corners are relative to the pivot, which is the local origin: size 100x40 with pivot
    // (0.5, 0.5) runs from (-50, -20) to (50, 20). A rotated element yields the axis-aligned box
    // around its four corners.
    const glm::vec2 lo = -rect.layoutPivot * rect.size;
    const glm::vec2 hi = lo + rect.size;
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    glm::vec2 min{1e30f};
    glm::vec2 max{-1e30f};
    for (const glm::vec2& corner : corners) {
        const glm::vec4 world = m * glm::vec4(corner, 0.0f, 1.0f);
        min = glm::min(min, glm::vec2(world));
        max = glm::max(max, glm::vec2(world));
    }
    // World y grows upwards from the bottom of the screen; screen y grows downwards from the top.
    return {{min.x, screenHeight - max.y}, max - min};
}

float UiTree::PixelsPerUnit(const RectTransform& rect) {
    const glm::mat4& m = rect.GetTransform().LocalToWorldMatrix();
    // Column 1 is where the local y unit vector lands, so its length is the accumulated y scale
    // whatever the rotation.
    return glm::length(glm::vec3(m[1]));
}

}  // namespace engine::detail
