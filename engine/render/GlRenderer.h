#pragma once
// The OpenGL forward renderer: lit meshes in instanced batches, blob shadows, billboards sorted back
// to front, then UI and text in one orthographic pass. Off-screen, multisampled or letterboxed frames go
// into its own framebuffer and presenting copies them to the window; a frame that fills the window without
// multisampling is drawn straight into the window's back buffer, which saves a full-screen copy and a
// colour buffer.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

namespace detail {
struct GlState;
}

/// How a GlRenderer is set up.
struct GlRendererDesc {
    /// Meshes the frames refer to; required, shared. The renderer adds the coarser levels of detail it draws.
    std::shared_ptr<MeshLibrary> meshes;
    /// Face for text runs; text is skipped without one. Shared.
    std::shared_ptr<Font> font;
    /// Drawable size in pixels.
    int width = 540;
    int height = 960;
    /// Multisample count for the 3D scene (clamped to what the driver offers; 0 or 1 for none). The
    /// default, -1, picks 4 on a GPU and none on a software rasteriser (llvmpipe), where multisampling
    /// costs more than the rest of the frame together.
    int samples = -1;
    /// Copy every frame to the window's framebuffer (off for off-screen rendering).
    bool present = true;
    /// Folder the linked shader programs are kept in between runs, where the driver can hand them out;
    /// empty: compiled every time.
    std::filesystem::path programCache;
};

/// Needs a current OpenGL 3.3 core (or GLES 3.0) context on the calling thread for its whole life,
/// and must be destroyed before that context. Main thread only.
class GlRenderer final : public IRenderer {
public:
    /// Compiles the UI and background shaders and creates the buffers; throws std::runtime_error when the
    /// context is too old, a shader does not build, or `desc.meshes` is null. The shaders of meshes, blob
    /// shadows and particles are built by the first Render that draws any (or WarmUp), which throws then.
    explicit GlRenderer(const GlRendererDesc& desc);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const FrameData& frame) override;
    /// Draws a small throwaway frame with every pass of a frame, `mesh` standing in for the scene's meshes.
    /// A driver that compiles its shader variants at their first draw (llvmpipe: ~20 ms) does it now, in a
    /// moment chosen by the caller, rather than in the first frame that shows a scene. Without a mesh, only
    /// the passes of a picture without a scene: the background, the UI's shapes and text. What it leaves in
    /// the target is not a frame: the next Render draws over it. The stats stay those of the last frame.
    void WarmUp(std::optional<MeshId> mesh);
    Image ReadPixels() override;
    void Resize(int width, int height) override;
    const RenderStats& Stats() const override;

    /// Where a presented frame goes in the window: a window of `windowSize` pixels shows the frame (of the
    /// renderer's size) with its lower-left corner at `at`, and the rest of the window is filled with the
    /// frame's background gradient. A zero size (the default) presents the frame over the whole window.
    void SetPresentation(glm::ivec2 windowSize, glm::ivec2 at);
    /// The multisample count in use (0 for none).
    int Samples() const;
    /// True while frames go straight into the window's back buffer: ReadPixels then reads that buffer, so
    /// it gives the last frame only until the window is swapped.
    bool DrawsIntoWindow() const;
    /// Blocks until the GPU has finished every submitted command (for frame-time measurements).
    void Finish();
    /// "version | renderer" of the current context, for logs.
    static std::string ContextDescription();

private:
    std::unique_ptr<detail::GlState> gl;
};

}  // namespace engine
