/*
 * Checks how the scene renderer turns live scene objects into the data of one frame. For a frame
 * it gathers the active, enabled mesh renderers of its own engine, takes the view from the main
 * camera and the lighting from an enabled light, and lets optional sources supply poses,
 * billboards and UI. Frames come either from runner.Step(), which also advances the engine, or
 * from a direct RenderFrame(). The tests then read LastFrame() and the null renderer's statistics,
 * so a change to the scene shows only after the next frame is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/NullRenderer.h"

using engine::Camera;
using engine::GameObject;
using engine::Light;
using engine::MeshDesc;
using engine::MeshRenderer;

namespace {

class SceneRendererTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    engine::Scene& scene = engine.GetScenes().CreateScene("Test");
    // One library serves both renderers, and the mesh handle in a frame item is looked up in it.
    // Members are built in the order written, so the library and the null renderer exist before
    // the scene renderer takes them.
    std::shared_ptr<engine::MeshLibrary> meshes = std::make_shared<engine::MeshLibrary>();
    std::shared_ptr<engine::NullRenderer> null = std::make_shared<engine::NullRenderer>(meshes);
    engine::SceneRenderer renderer{engine, null, meshes};

    MeshRenderer& AddMesh(const std::string& name, glm::vec3 position, glm::vec4 colour) {
        auto object = GameObject::Create(name, scene);
        object->GetTransform().SetLocalPosition(position);
        auto& mesh = object->AddComponent<MeshRenderer>();
        mesh.SetMesh(MeshDesc::RoundedBox({1, 1, 1}, 0.1f));
        mesh.material.colour = colour;
        return mesh;
    }

    Camera& AddCamera(const std::string& name, glm::vec3 position, glm::vec3 target) {
        auto object = GameObject::Create(name, scene);
        object->GetTransform().SetLocalPosition(position);
        // LookAt works from the current position, so the position has to be set first.
        object->GetTransform().LookAt(target);
        return object->AddComponent<Camera>();
    }
};

TEST_F(SceneRendererTest, CollectsActiveEnabledRenderersWithWorldMatricesAndSkipsTheRest) {
    auto& shown = AddMesh("Shown", {1, 0, 2}, {1, 0, 0, 1});
    shown.castShadow = true;
    shown.shadowGround = 0.25f;
    AddMesh("Inactive", {0, 0, 0}, {0, 1, 0, 1}).GetGameObject().SetActive(false);
    AddMesh("Disabled", {0, 0, 0}, {0, 0, 1, 1}).SetEnabled(false);
    auto& parent = *GameObject::Create("Parent", scene);
    auto& child = AddMesh("Child", {0, 0, 0}, {1, 1, 0, 1});
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    // The parent moves after the child is attached, and the child itself stays at local zero. Its
    // world position of (0, 3, 0) can come only from a matrix computed through the parent.
    parent.GetTransform().SetLocalPosition({0, 3, 0});
    auto& hiddenParent = *GameObject::Create("HiddenParent", scene);
    // This renderer is enabled and its own object is never switched off; it is left out because
    // its parent is inactive.
    AddMesh("UnderHidden", {0, 0, 0}, {1, 0, 1, 1}).GetTransform().SetParent(&hiddenParent.GetTransform());
    hiddenParent.SetActive(false);

    runner.Step();

    const auto& items = renderer.LastFrame().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].material.colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(items[0].model, shown.GetTransform().LocalToWorldMatrix());
    EXPECT_TRUE(items[0].shadow);
    EXPECT_EQ(items[0].shadowGround, 0.25f);
    EXPECT_EQ(items[1].material.colour, glm::vec4(1, 1, 0, 1));
    // Column 3 of a GLM matrix holds the translation.
    EXPECT_EQ(glm::vec3(items[1].model[3]), glm::vec3(0, 3, 0));
    EXPECT_FALSE(items[1].shadow);
    EXPECT_EQ(null->Stats().frames, 1u);
    EXPECT_EQ(null->Stats().drawItems, 2);
}

TEST_F(SceneRendererTest, RenderersComeAndGoWithTheirObjectsAndOtherEnginesStayOut) {
    auto& a = AddMesh("A", {0, 0, 0}, {1, 0, 0, 1});
    auto& b = AddMesh("B", {1, 0, 0}, {0, 1, 0, 1});
    auto& c = AddMesh("C", {2, 0, 0}, {0, 0, 1, 1});
    // Another engine's renderers and lights are never drawn here.
    std::optional<engine::Engine> other;
    other.emplace();
    auto foreign = GameObject::Create("Foreign", other->GetScenes().CreateScene("Other"));
    foreign->AddComponent<MeshRenderer>().material.colour = {1, 1, 1, 1};
    // Intensity 7 serves as a marker: seeing it in a frame would mean that the other engine's
    // light was picked up.
    foreign->AddComponent<Light>().intensity = 7.0f;
    // Each call renders a new frame and copies the colours out, so a result stays valid when the
    // next call replaces the frame.
    auto colours = [this] {
        renderer.RenderFrame();
        std::vector<glm::vec4> out;
        for (const auto& item : renderer.LastFrame().items) out.push_back(item.material.colour);
        return out;
    };
    using Colours = std::vector<glm::vec4>;
    EXPECT_EQ(colours(), (Colours{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
    EXPECT_NE(renderer.LastFrame().light.intensity, 7.0f);
    b.SetEnabled(false);
    c.GetGameObject().SetActive(false);
    EXPECT_EQ(colours(), (Colours{{1, 0, 0, 1}}));
    c.GetGameObject().SetActive(true);
    b.SetEnabled(true);
    // Only the count is checked, so the order after switching renderers back on is left open.
    EXPECT_EQ(colours().size(), 3u) << "back when enabled and active again";
    engine::Object::DestroyImmediate(a.GetGameObject());
    EXPECT_EQ(colours().size(), 2u) << "a destroyed renderer leaves";
    other.reset();  // the other engine's objects go with it
    EXPECT_EQ(colours().size(), 2u);
}

TEST_F(SceneRendererTest, EqualMeshDescriptionsShareOneMesh) {
    AddMesh("A", {0, 0, 0}, glm::vec4(1));
    AddMesh("B", {2, 0, 0}, glm::vec4(1));
    auto& sphere = AddMesh("C", {4, 0, 0}, glm::vec4(1));
    // AddMesh gave this object a box first; the description is replaced before a frame is built.
    // Two equal boxes and one sphere therefore need two meshes.
    sphere.SetMesh(MeshDesc::Sphere(0.5f));
    renderer.RenderFrame();
    // The second frame must reuse the meshes of the first, or the count below would grow past 2.
    renderer.RenderFrame();
    const auto& items = renderer.LastFrame().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].mesh, items[1].mesh);
    EXPECT_NE(items[0].mesh, items[2].mesh);
    EXPECT_EQ(meshes->Count(), 2u);
}

TEST_F(SceneRendererTest, UsesTheMainCameraAndTheFirstEnabledLight) {
    // This camera is created first and has no MainCamera tag, so picking the other one shows that
    // the tag outranks creation order.
    AddCamera("Other", {5, 5, 5}, {0, 0, 0});
    auto& main = AddCamera("Main", {0, 4, -8}, {0, 0, 0});
    main.GetGameObject().SetTag("MainCamera");
    main.backgroundTop = {0.1f, 0.2f, 0.3f};
    main.fogEnd = 30.0f;
    auto disabledLight = GameObject::Create("Off", scene);
    disabledLight->AddComponent<Light>().SetEnabled(false);
    auto lamp = GameObject::Create("Lamp", scene);
    lamp->GetTransform().SetLocalEulerAngles({90, 0, 0});  // forward turns to straight down
    auto& light = lamp->AddComponent<Light>();
    light.intensity = 1.3f;
    light.ambientSky = {0.5f, 0.6f, 0.7f};
    light.shadowColour = {0.1f, 0.1f, 0.2f, 0.5f};
    // Only the renderer is given the size. The aspect of 300 / 600 = 0.5 read from the camera
    // below shows that it is passed on. It has to be set before the frame, because the projection
    // depends on it.
    renderer.SetViewportSize({300, 600});

    renderer.RenderFrame();

    const auto& frame = renderer.LastFrame();
    EXPECT_EQ(renderer.LastCamera(), &main);
    EXPECT_EQ(frame.camera.view, main.ViewMatrix());
    EXPECT_EQ(frame.camera.projection, main.ProjectionMatrix());
    EXPECT_EQ(frame.camera.position, glm::vec3(0, 4, -8));
    EXPECT_FLOAT_EQ(main.Aspect(), 0.5f);
    EXPECT_EQ(frame.backgroundTop, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(frame.fogEnd, 30.0f);
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f);
    EXPECT_EQ(frame.light.intensity, 1.3f);
    EXPECT_EQ(frame.ambient.sky, glm::vec3(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(frame.shadowColour, glm::vec4(0.1f, 0.1f, 0.2f, 0.5f));
}

TEST_F(SceneRendererTest, WithoutCameraOrLightTheFrameKeepsTheDefaults) {
    AddMesh("A", {0, 0, 0}, glm::vec4(1));
    renderer.RenderFrame();
    // A fresh FrameData supplies the expected values, so the test follows the defaults if they
    // change.
    const engine::FrameData defaults;
    EXPECT_EQ(renderer.LastCamera(), nullptr);
    EXPECT_EQ(renderer.LastFrame().camera.view, defaults.camera.view);
    EXPECT_EQ(renderer.LastFrame().light.direction, defaults.light.direction);
    EXPECT_EQ(renderer.LastFrame().items.size(), 1u);
}

TEST_F(SceneRendererTest, PoseParticleAndUiSourcesFeedTheFrame) {
    auto& mesh = AddMesh("A", {1, 2, 3}, glm::vec4(1));
    // Multiplied from the left, the shift acts in world space: the mesh at (1, 2, 3) is drawn at
    // (1, 12, 3) while its transform stays unchanged.
    const glm::mat4 lifted = glm::translate(glm::mat4(1.0f), {0, 10, 0});
    renderer.SetPoseSource([lifted](const engine::Transform& t) { return lifted * t.LocalToWorldMatrix(); });
    renderer.SetParticleSource([](std::vector<engine::Billboard>& out) {
        out.push_back({{0, 1, 0}, 0.2f, glm::vec4(1), 0.0f, engine::SpriteShape::LetterZ});
    });
    int uiCalls = 0;
    renderer.SetUiSource([&uiCalls](engine::FrameData& frame) {
        ++uiCalls;
        // The UI source sees the scene part of the frame already built.
        EXPECT_EQ(frame.items.size(), 1u);
        frame.ui.emplace_back(engine::UiQuad{});
    });

    runner.Step();
    runner.Step();

    const auto& frame = renderer.LastFrame();
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].model, lifted * mesh.GetTransform().LocalToWorldMatrix());
    EXPECT_EQ(frame.billboards.size(), 1u);  // rebuilt each frame, not accumulated
    EXPECT_EQ(frame.ui.size(), 1u);
    EXPECT_EQ(uiCalls, 2);

    // Passing null removes the source, and model matrices come straight from the transforms again.
    renderer.SetPoseSource(nullptr);
    renderer.RenderFrame();
    EXPECT_EQ(renderer.LastFrame().items[0].model, mesh.GetTransform().LocalToWorldMatrix());
}

// Signed area of the triangle on screen, from normalised device coordinates: positive is counter-clockwise.
float ScreenArea(const glm::mat4& clipFromModel, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    auto ndc = [&clipFromModel](glm::vec3 p) {
        const glm::vec4 clip = clipFromModel * glm::vec4(p, 1.0f);
        // Points have to be in front of the camera, where w is positive under a perspective
        // projection; a negative w would mirror the point and could flip the sign of the area.
        return glm::vec2(clip) / clip.w;
    };
    const glm::vec2 pa = ndc(a), pb = ndc(b), pc = ndc(c);
    // This cross product is twice the area: (0, 0), (1, 0), (0, 1) gives 1 for a triangle of area
    // 0.5. The caller uses only the sign.
    return (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
}

// The GL renderer culls clockwise triangles: every triangle facing the camera must reach the screen
// counter-clockwise, whichever way the camera looks.
TEST_F(SceneRendererTest, TrianglesFacingTheCameraAreCounterClockwiseOnScreen) {
    struct Case {
        glm::vec3 eye;
    };
    const Case cases[] = {{{0, 3, -6}}, {{5, 2, 4}}, {{-4, 6, 1}}};
    auto& mesh = AddMesh("Box", {0, 0.5f, 0}, glm::vec4(1));
    mesh.GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto& camera = AddCamera("Camera", {0, 0, 0}, {0, 0, 1});
    for (const Case& c : cases) {
        camera.GetTransform().SetLocalPosition(c.eye);
        camera.GetTransform().LookAt({0, 0.5f, 0});
        renderer.RenderFrame();
        const auto& frame = renderer.LastFrame();
        const auto& data = meshes->Mesh(frame.items[0].mesh);
        const glm::mat4 model = frame.items[0].model;
        const glm::mat4 clipFromModel = frame.camera.projection * frame.camera.view * model;
        int facing = 0;
        for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
            const glm::vec3 a = data.vertices[data.indices[i]].position;
            const glm::vec3 b = data.vertices[data.indices[i + 1]].position;
            const glm::vec3 d = data.vertices[data.indices[i + 2]].position;
            const glm::vec3 centre = glm::vec3(model * glm::vec4((a + b + d) / 3.0f, 1.0f));
            // The stored vertex normals decide which way a triangle faces; deriving that from the
            // vertex order would check the winding against itself. The upper 3x3 part is enough
            // because the model has rotation and translation but no scaling.
            const glm::vec3 normal = glm::mat3(model) * (data.vertices[data.indices[i]].normal +
                                                         data.vertices[data.indices[i + 1]].normal +
                                                         data.vertices[data.indices[i + 2]].normal);
            // 0.2 is the cosine of about 78 degrees. Triangles turned away are skipped, and so are
            // those seen nearly edge-on, where the projected area is small and its sign less
            // reliable.
            if (glm::dot(glm::normalize(normal), glm::normalize(c.eye - centre)) < 0.2f) continue;
            ++facing;
            EXPECT_GT(ScreenArea(clipFromModel, a, b, d), 0.0f)
                << "triangle " << i / 3 << " from " << c.eye.x;
        }
        // Without this, a view in which every triangle was skipped would pass without testing
        // anything.
        EXPECT_GT(facing, 10);
    }
}

}  // namespace
