#pragma once
// A screen-space UI root. It sizes its RectTransform to the screen measured in canvas units: the
// reference resolution (1080 x 1920) is scaled to the screen by blending the width and height ratios
// ("match width or height": 0 follows the width, 1 the height, 0.5 by default, blended in log space),
// and it places its Transform so that UI world space is screen pixels from the bottom-left corner, y up
// (the camera's screen convention). Canvases are drawn by ascending sort order, the later enabled first
// among equals; within a canvas, objects draw in hierarchy order (parents before children, later siblings
// on top). A Canvas below another canvas is an ordinary element of the outer one. The screen size comes
// from the engine's EventSystem. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "detail/UiTree.h"
#include "engine/core/Component.h"

namespace engine {

class EventSystem;
class RectTransform;

/// The root of one screen-space UI tree.
class Canvas final : public Component {
public:
    /// The resolution layouts are authored for, pixels.
    static constexpr glm::vec2 DefaultReferenceResolution{1080.0f, 1920.0f};

    /// Draw order among canvases: higher draws later (on top) and is raycast first.
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value);
    /// Throws std::invalid_argument unless both sides are positive and finite.
    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(glm::vec2 value);
    /// 0 scales by the width ratio, 1 by the height ratio; values are clamped to 0..1.
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);

    /// Screen size in pixels: the EventSystem's, or the reference resolution when there is none.
    glm::vec2 ScreenSize() const;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's size in canvas units (the screen divided by ScaleFactor()).
    glm::vec2 Size() const { return ScreenSize() / ScaleFactor(); }
    /// True when no enabled Canvas sits above this one.
    bool IsRootCanvas() const;
    /// Position among the drawn canvases of the engine, 0 first; -1 when not drawn.
    int RenderOrder() const;
    /// The RectTransform on the canvas's object (added at Awake when the object has none).
    RectTransform& GetRectTransform() const;
    /// Lays out every active element of the canvas now (raycasts and draw lists do this themselves).
    void UpdateLayout();

    /// Screen pixel (origin top left) to UI world point (origin bottom left, y up), and back.
    glm::vec2 ScreenToWorld(glm::vec2 screen) const;
    glm::vec2 WorldToScreen(glm::vec2 world) const;

    /// Internal: order of the last enable, for ties of SortOrder().
    std::uint64_t EnableSequence() const { return enableSequence; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    friend class EventSystem;
    friend class detail::UiTree;
    /// Sizes and places the root rectangle from the screen.
    void DriveRoot(const RectTransform& root) const;

    int sortOrder = 0;
    glm::vec2 referenceResolution = DefaultReferenceResolution;
    float matchWidthOrHeight = 0.5f;
    mutable std::weak_ptr<RectTransform> rect;
    std::weak_ptr<EventSystem> events;
    std::uint64_t enableSequence = 0;
    // What the last walk of this canvas found, good while its object's UiChangesWithin() is still `nodesAt`
    // and the screen and its being a root canvas are as they were.
    std::vector<detail::UiNode> nodes;
    std::uint64_t nodesAt = ~std::uint64_t{0};
    glm::vec2 nodesScreen{0.0f};
    bool nodesAsRoot = false;
};

}  // namespace engine
