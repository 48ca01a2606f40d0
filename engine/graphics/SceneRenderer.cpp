/*
 * Rebuilds one reused FrameData from the live camera, light and mesh renderers each Render phase,
 * then passes it to the renderer if there is one. Meshes are built the first time a description is
 * met and found by that description afterwards. The particle and UI sources run last and append to
 * the same frame. The picture size is kept here and pushed to the cameras, whose projection
 * depends on it.
 */
#include "engine/graphics/SceneRenderer.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

SceneRenderer::SceneRenderer(Engine& engine, std::shared_ptr<IRenderer> renderer,
                             std::shared_ptr<MeshLibrary> meshes)
    : engine(engine),
      renderer(std::move(renderer)),
      meshes(meshes ? std::move(meshes) : std::make_shared<MeshLibrary>()) {
    // The callback uses this object's members; renderPhase is declared last and so is destroyed
    // before them.
    renderPhase = engine.GetLoop().Add(LoopPhase::Render, [this] { RenderFrame(); });
}

SceneRenderer::~SceneRenderer() = default;

MeshId SceneRenderer::MeshFor(const MeshDesc& desc) {
    // Equal descriptions share one mesh, however many renderers use them.
    if (auto it = meshIds.find(desc); it != meshIds.end()) return it->second;
    MeshData data = BuildMesh(desc);
    // Swapping the last two corners reverses the winding: triangle 0, 1, 2 becomes 0, 2, 1. It
    // must happen before the data is moved into the library.
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
        std::swap(data.indices[i + 1], data.indices[i + 2]);
    const MeshId id = meshes->Add(std::move(data));
    meshIds.emplace(desc, id);
    return id;
}

void SceneRenderer::SetViewportSize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    viewportSize = size;
    // Applied at once, so pixel conversions made before the next frame already use the new size.
    for (Camera* camera : engine.GetScenes().FindObjectsOfType<Camera>(true)) camera->SetPixelSize(size);
}

void SceneRenderer::BuildFrame(FrameData& out) {
    // These defaults remain in the frame when no camera or light is found. Resetting field by
    // field and clearing the lists, instead of assigning a new frame, lets vectors keep their
    // storage.
    const FrameData defaults;
    out.camera = defaults.camera;
    out.light = defaults.light;
    out.ambient = defaults.ambient;
    out.backgroundTop = defaults.backgroundTop;
    out.backgroundBottom = defaults.backgroundBottom;
    out.shadowColour = defaults.shadowColour;
    out.fogColour = defaults.fogColour;
    out.fogStart = defaults.fogStart;
    out.fogEnd = defaults.fogEnd;
    out.items.clear();
    out.billboards.clear();
    out.ui.clear();

    lastCamera = Camera::Main();
    if (lastCamera != nullptr) {
        // Must come before ProjectionMatrix(), which uses the aspect. It also reaches a camera
        // created after the last SetViewportSize, which would still have its initial size.
        lastCamera->SetPixelSize(viewportSize);
        out.camera.view = lastCamera->ViewMatrix();
        out.camera.projection = lastCamera->ProjectionMatrix();
        out.camera.position = lastCamera->GetTransform().WorldPosition();
        out.backgroundTop = lastCamera->backgroundTop;
        out.backgroundBottom = lastCamera->backgroundBottom;
        out.fogColour = lastCamera->fogColour;
        out.fogStart = lastCamera->fogStart;
        out.fogEnd = lastCamera->fogEnd;
    }

    // The live lists instead of a walk through every scene's objects each frame.
    for (Light* light : LiveList<Light>::All()) {
        if (!LiveList<Light>::IsOf(*light, engine) || !light->IsActiveAndEnabled()) continue;
        out.light = light->Directional();
        out.ambient = light->Ambient();
        out.shadowColour = light->shadowColour;
        // Only the first usable light counts, so the rest of the list is skipped.
        break;
    }

    for (MeshRenderer* renderer : LiveList<MeshRenderer>::All()) {
        if (!LiveList<MeshRenderer>::IsOf(*renderer, engine) || !renderer->IsActiveAndEnabled()) continue;
        const Transform& transform = renderer->GetTransform();
        DrawItem item;
        item.mesh = MeshFor(renderer->Mesh());
        item.material = renderer->material;
        // A pose source replaces the transform's matrix entirely, so the mesh can be drawn at a
        // pose other than the transform's own.
        item.model = poseSource ? poseSource(transform) : transform.LocalToWorldMatrix();
        item.shadow = renderer->castShadow;
        item.shadowGround = renderer->shadowGround;
        out.items.push_back(item);
    }

    if (particleSource) particleSource(out.billboards);
    // Runs last because it receives the whole frame and may read the camera, items and billboards
    // gathered above.
    if (uiSource) uiSource(out);
}

void SceneRenderer::RenderFrame() {
    // The frame is left untouched in this mode, so LastFrame() still returns the one built before.
    if (!drawEveryFrame) {
        // Screen-space queries (picking, the camera's aspect) still see the size frames would have.
        lastCamera = Camera::Main();
        if (lastCamera != nullptr) lastCamera->SetPixelSize(viewportSize);
        return;
    }
    BuildFrame(frame);
    if (renderer) renderer->Render(frame);
}

}  // namespace engine
