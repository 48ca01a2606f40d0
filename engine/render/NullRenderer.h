#pragma once
// The headless renderer: runs the CPU half (culling, batching, UI geometry) so its counts match the
// GL renderer's, and never touches OpenGL — no context needs to exist.
#include <memory>

#include "detail/RenderQueue.h"
#include "detail/UiGeometry.h"
#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

/// Records counts instead of drawing; ReadPixels gives the background gradient at the current size.
class NullRenderer final : public IRenderer {
public:
    /// Both may be null: without meshes nothing is culled (every item counts as visible), without a
    /// font text runs are counted but not laid out. Shares ownership of both.
    explicit NullRenderer(std::shared_ptr<MeshLibrary> meshes = nullptr, std::shared_ptr<Font> font = nullptr,
                          int width = 540, int height = 960);

    void Render(const FrameData& frame) override;
    Image ReadPixels() override;
    void Resize(int width, int height) override;
    const RenderStats& Stats() const override { return stats; }

private:
    std::shared_ptr<MeshLibrary> meshes;
    std::shared_ptr<Font> font;
    int width;
    int height;
    RenderQueue queue;
    UiGeometry ui;
    RenderStats stats;
    glm::vec3 lastTop{0.0f};
    glm::vec3 lastBottom{0.0f};
};

}  // namespace engine
