#pragma once
// Turns the loaded scenes into one FrameData per frame and hands it to an IRenderer: in the Render phase
// it collects every active and enabled MeshRenderer of its engine (world matrices from a pose source), the
// main camera, the first live Light, billboards from a particle source and UI from a UI source. Main thread
// only.
//
// Winding: the world is left-handed (+Z forward) and the view matrix mirrors Z into OpenGL's view space,
// so on screen the mesh builder's counter-clockwise outside faces come out clockwise. The renderer culls
// clockwise faces, so this class registers every mesh with its triangles reversed.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/base/Subscription.h"
#include "engine/render/FrameData.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshDesc.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

class Engine;
class Transform;
class Camera;

/// The scene to renderer adapter of one engine.
class SceneRenderer {
public:
    /// The world matrix an object is drawn with (physics interpolation plugs in here).
    using PoseSource = std::function<glm::mat4(const Transform&)>;
    /// Appends the frame's particles.
    using ParticleSource = std::function<void(std::vector<Billboard>&)>;
    /// Appends the frame's UI elements (and may read the rest of the frame).
    using UiSource = std::function<void(FrameData&)>;

    /// Renders `engine`'s scenes in its Render phase through `renderer` (may be null: frames are built but
    /// not drawn). Meshes go to `meshes`, which the renderer must draw from; null: a new library.
    SceneRenderer(Engine& engine, std::shared_ptr<IRenderer> renderer,
                  std::shared_ptr<MeshLibrary> meshes = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Fills `frame` (cleared first) from the scenes as they are now.
    void BuildFrame(FrameData& frame);
    /// Builds the frame and renders it; the Render phase calls this. Without drawing every frame it only
    /// hands the main camera the picture size.
    void RenderFrame();
    /// Whether the Render phase builds and renders frames (true at creation).
    void SetDrawEveryFrame(bool value) { drawEveryFrame = value; }
    /// The frame built last.
    const FrameData& LastFrame() const { return frame; }

    /// The renderer frames go to (may be null).
    IRenderer* Renderer() const { return renderer.get(); }
    void SetRenderer(std::shared_ptr<IRenderer> value) { renderer = std::move(value); }
    /// The mesh library the frame's mesh ids refer to.
    const std::shared_ptr<MeshLibrary>& Meshes() const { return meshes; }
    /// The id of `desc`'s mesh as this renderer registers it (reversed winding, built once).
    MeshId MeshFor(const MeshDesc& desc);

    /// Size of the picture in pixels; cameras take it (and their aspect) when frames are built.
    void SetViewportSize(glm::ivec2 size);
    glm::ivec2 ViewportSize() const { return viewportSize; }

    /// Null restores the default (the transform's LocalToWorldMatrix).
    void SetPoseSource(PoseSource source) { poseSource = std::move(source); }
    void SetParticleSource(ParticleSource source) { particleSource = std::move(source); }
    void SetUiSource(UiSource source) { uiSource = std::move(source); }

    /// The camera the last frame was built from, or nullptr when there was none.
    Camera* LastCamera() const { return lastCamera; }

private:
    Engine& engine;
    std::shared_ptr<IRenderer> renderer;
    std::shared_ptr<MeshLibrary> meshes;
    std::unordered_map<MeshDesc, MeshId, MeshDescHash> meshIds;
    glm::ivec2 viewportSize{540, 960};
    PoseSource poseSource;
    ParticleSource particleSource;
    UiSource uiSource;
    FrameData frame;
    Camera* lastCamera = nullptr;
    bool drawEveryFrame = true;
    Subscription renderPhase;
};

}  // namespace engine
