/*
 * Walks the canvases in the given order and lets each node's graphic append its own elements to
 * frame.ui. The list is not cleared here, so elements already in it stay in front of the new ones
 * in the list.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/detail/UiTree.h"

namespace engine {

UiDrawStats UiRenderer::BuildDrawList(EventSystem& events, FrameData& frame) {
    events.CollectCanvases(canvases);
    return BuildDrawList(std::span<Canvas* const>(canvases), frame);
}

UiDrawStats UiRenderer::BuildDrawList(std::span<Canvas* const> canvases, FrameData& frame) {
    UiDrawStats stats;
    for (Canvas* canvas : canvases) {
        if (canvas == nullptr || canvas->IsDestroyed() || !canvas->IsActiveAndEnabled()) continue;
        ++stats.canvases;
        for (const detail::UiNode& node : detail::UiTree::Nodes(*canvas)) {
            const size_t before = frame.ui.size();
            node.graphic->AppendDrawElements(node.placement, frame.ui);
            const size_t added = frame.ui.size() - before;
            // Growth of the list decides the count. A UiImage with fill amount 0 adds nothing and
            // is culled; a soft shadow may add four elements but is one graphic.
            if (added == 0) {
                ++stats.culled;
            } else {
                ++stats.graphics;
                stats.elements += static_cast<int>(added);
            }
        }
    }
    return stats;
}

}  // namespace engine
