#pragma once
// The renderer seen by the engine loop: draw one frame description, read the result back, follow
// the drawable size. Implementations: GlRenderer (OpenGL) and NullRenderer (headless).
#include "detail/Image.h"
#include "detail/RenderStats.h"
#include "engine/render/FrameData.h"

namespace engine {

/// Draws frames. Main thread only (the thread whose GL context is current, for GlRenderer).
class IRenderer {
public:
    virtual ~IRenderer() = default;
    /// Draws `frame`; keeps no reference to it.
    virtual void Render(const FrameData& frame) = 0;
    /// The last rendered frame as RGBA8, row 0 at the top; empty before the first frame.
    virtual Image ReadPixels() = 0;
    /// New drawable size in pixels; 0 in either axis (minimised) suspends drawing.
    virtual void Resize(int width, int height) = 0;
    /// Counts of the last frame.
    virtual const RenderStats& Stats() const = 0;
};

}  // namespace engine
