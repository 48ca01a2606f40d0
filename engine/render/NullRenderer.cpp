/*
 * Counts what a frame would draw without drawing it. Render clears the counts, runs the draw items
 * through the render queue and the UI elements through the UI geometry, and copies their totals
 * into the stats. It also keeps the frame's two background colours, from which ReadPixels later
 * paints its picture at whatever size the last Resize set.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

NullRenderer::NullRenderer(std::shared_ptr<MeshLibrary> meshLibrary, std::shared_ptr<Font> textFont, int w,
                           int h)
    : meshes(std::move(meshLibrary)),
      font(std::move(textFont)),
      width(std::max(w, 0)),
      height(std::max(h, 0)) {}

void NullRenderer::Render(const FrameData& frame) {
    // The frame number outlives the reset of the other counts; ReadPixels also relies on it being
    // 0 until the first Render.
    const std::uint64_t frames = stats.frames + 1;
    stats = RenderStats{};
    stats.frames = frames;
    stats.drawItems = static_cast<int>(frame.items.size());
    lastTop = frame.backgroundTop;
    lastBottom = frame.backgroundBottom;
    // With no area the frame still counts and its background is kept, but the queue and UI totals
    // stay at their reset values.
    if (width == 0 || height == 0) {
        return;
    }

    if (meshes) {
        queue.Build(frame, *meshes, height);
        stats.visibleItems = queue.Visible();
        stats.culledItems = queue.Culled();
        stats.invalidItems = queue.Invalid();
        stats.opaqueBatches = static_cast<int>(queue.Opaque().size());
        stats.transparentItems = static_cast<int>(queue.Transparent().size());
        stats.shadows = static_cast<int>(queue.Shadows().size());
        stats.billboards = static_cast<int>(queue.BillboardOrder().size());
        stats.culledBillboards = queue.CulledBillboards();
    } else {
        stats.visibleItems = stats.drawItems;
        stats.billboards = static_cast<int>(frame.billboards.size());
    }
    ui.Build(frame.ui, font.get());
    stats.uiQuads = ui.Quads();
    stats.textRuns = ui.TextRuns();
    stats.glyphs = ui.Glyphs();
    stats.uiBatches = static_cast<int>(ui.Batches().size());
}

Image NullRenderer::ReadPixels() {
    Image image;
    if (stats.frames == 0 || width == 0 || height == 0) {
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // The first row is pure top colour and the last pure bottom: five rows give 0, 0.25, 0.5,
        // 0.75 and 1. A single row would divide by zero, so it takes the top colour.
        const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
        const glm::vec3 c = glm::clamp(glm::mix(lastTop, lastBottom, t), 0.0f, 1.0f) * 255.0f;
        for (int x = 0; x < width; ++x) {
            auto* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b));
            p[3] = 255;
        }
    }
    return image;
}

void NullRenderer::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
}

}  // namespace engine
