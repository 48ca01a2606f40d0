#pragma once
// Turns canvases into the renderer's UI list: for every drawn canvas in render order, every enabled
// graphic of its active objects in hierarchy order, with canvas-group alpha applied and press scales
// drawn. Elements wholly outside the screen or fully transparent are left out; the renderer clips the
// rest. Main thread only.
#include <span>
#include <vector>

#include "engine/render/FrameData.h"

namespace engine {

class Canvas;
class EventSystem;

/// Counts of one draw-list build.
struct UiDrawStats {
    int canvases = 0;
    /// Graphics that added elements.
    int graphics = 0;
    /// Graphics left out: off screen or transparent.
    int culled = 0;
    /// Elements appended to the frame.
    int elements = 0;
};

/// Builds UI draw lists; keeps its canvas list between builds.
class UiRenderer {
public:
    /// Lays out and appends every canvas of `events` (its engine's UI) to `frame.ui`.
    UiDrawStats BuildDrawList(EventSystem& events, FrameData& frame);
    /// Lays out and appends `canvases`, in the order given, to `frame.ui`.
    UiDrawStats BuildDrawList(std::span<Canvas* const> canvases, FrameData& frame);

private:
    std::vector<Canvas*> canvases;  // kept between frames, so a frame's list allocates nothing
};

}  // namespace engine
