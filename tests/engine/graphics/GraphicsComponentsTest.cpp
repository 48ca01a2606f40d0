/*
 * Builds objects from JSON text through the instantiator and checks that the registered graphics
 * components end up with the values written there. Make parses a string and instantiates it into
 * the fixture's scene; the tests then read the components back, compare mesh descriptions with
 * ones built in code, or inspect the error raised for bad content. The last test loads DevScene
 * through the scene manager and runs it with a null renderer, whose statistics show what would be
 * drawn.
 */
#include <gtest/gtest.h>

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraBrainComponent.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/VirtualCameraComponent.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Instantiator.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::MeshShape;
using Json = nlohmann::ordered_json;

namespace {

class GraphicsComponentsTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the instantiator already exists when the
    // component types are registered. They have to be in the registry before the first Make.
    GraphicsComponentsTest() { engine::RegisterGraphicsComponents(registry); }

    engine::Engine engine;
    engine::Resources resources{testing_support::ResourcesDir()};
    engine::ComponentRegistry registry;
    engine::Instantiator instantiator{resources, registry};
    engine::Scene& scene = engine.GetScenes().CreateScene("Test");

    std::shared_ptr<GameObject> Make(const std::string& text) {
        engine::InstantiateDesc desc;
        desc.scene = &scene;
        return instantiator.InstantiateJson(Json::parse(text), desc);
    }
};

TEST_F(GraphicsComponentsTest, ContentFillsEveryComponent) {
    auto root = Make(R"({
      "name": "Root",
      "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "RoundedBox", "size": [2, 1, 3], "radius": 0.2},
         "colour": "#FF8000", "rim": 0.5, "rimColour": [1, 1, 0.5], "gloss": 0.1, "vertexColours": true,
         "castShadow": true, "shadowGround": 0.5},
        {"type": "Light", "colour": "#FFEEDD", "intensity": 1.2, "ambientSky": [0.5, 0.6, 0.7],
         "ambientIntensity": 0.4, "shadowColour": "#20203080"},
        {"type": "Camera", "fieldOfView": 40, "nearClip": 0.1, "farClip": 80, "backgroundTop": "#102030",
         "fogStart": 10, "fogEnd": 40},
        {"type": "CameraBrainComponent", "defaultBlend": {"style": "Linear", "time": 0.75},
         "ignoreTimeScale": true}
      ],
      "children": [
        {"name": "Target"},
        {"name": "Cam", "components": [
          {"type": "VirtualCameraComponent", "priority": 15, "follow": {"$ref": "Target"},
           "lookAt": {"$ref": "Target"}, "followOffset": [0, 3, -6], "fieldOfView": 35,
           "noise": {"profile": "Shake6D", "amplitudeGain": 0, "frequencyGain": 2}}
        ]}
      ]
    })");
    const auto& mesh = *root->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(mesh.Mesh(), engine::MeshDesc::RoundedBox({2, 1, 3}, 0.2f));
    // The middle byte 80 is hexadecimal for 128, so green is 128 / 255, about 0.502. The value is
    // a plain fraction, with no colour space conversion.
    EXPECT_NEAR(mesh.material.colour.g, 128.0f / 255.0f, 1e-6f);
    // Six digits carry no alpha, which then becomes fully opaque; the eight digits of the light's
    // shadow colour supply their own.
    EXPECT_EQ(mesh.material.colour.a, 1.0f);
    EXPECT_EQ(mesh.material.rim, 0.5f);
    EXPECT_EQ(mesh.material.rimColour, glm::vec3(1, 1, 0.5f));
    EXPECT_TRUE(mesh.material.vertexColour);
    EXPECT_TRUE(mesh.castShadow);
    EXPECT_EQ(mesh.shadowGround, 0.5f);

    const auto& light = *root->GetComponent<engine::Light>();
    EXPECT_EQ(light.intensity, 1.2f);
    EXPECT_NEAR(light.shadowColour.a, 128.0f / 255.0f, 1e-6f);
    const auto& camera = *root->GetComponent<engine::Camera>();
    EXPECT_EQ(camera.fieldOfView, 40.0f);
    EXPECT_EQ(camera.farClip, 80.0f);
    EXPECT_EQ(camera.fogEnd, 40.0f);
    const auto& brain = *root->GetComponent<engine::CameraBrainComponent>();
    EXPECT_EQ(brain.DefaultBlend().style, engine::CameraBrain::BlendStyle::Linear);
    EXPECT_EQ(brain.DefaultBlend().time, 0.75f);
    EXPECT_TRUE(brain.ignoreTimeScale);

    auto& vcam = *root->Find("Cam")->GetComponent<engine::VirtualCameraComponent>();
    EXPECT_EQ(vcam.Priority(), 15);
    // The reference names a sibling of Cam, and what the camera follows is the transform of the
    // object created for it.
    EXPECT_EQ(vcam.Follow(), &root->Find("Target")->GetTransform());
    EXPECT_EQ(vcam.LookAt(), &root->Find("Target")->GetTransform());
    EXPECT_EQ(vcam.followOffset, glm::vec3(0, 3, -6));
    ASSERT_NE(vcam.Noise(), nullptr);
    EXPECT_NE(vcam.Noise()->Profile(), nullptr);
    EXPECT_EQ(vcam.Noise()->FrequencyGain(), 2.0f);
}

TEST_F(GraphicsComponentsTest, MeshShapesStartFromTheirDefaults) {
    struct Case {
        const char* json;
        engine::MeshDesc expected;
    };
    // Keys left out of a case must match what the factory in code sets. The cylinder gives only a
    // top colour, so it keeps radius 0.5 and height 1, and its gradient runs from white to red.
    const Case cases[] = {
        {R"({"shape": "Sphere", "radius": 0.3})",
         [] {
             auto d = engine::MeshDesc::Sphere(0.3f);
             return d;
         }()},
        {R"({"shape": "Capsule", "radius": 0.3, "height": 1.2})", engine::MeshDesc::Capsule(0.3f, 1.2f)},
        {R"({"shape": "Plane", "size": [4, 1, 6]})",
         [] {
             auto d = engine::MeshDesc::Plane(1, 1);
             // The JSON gives all three sizes and they are stored as written, including y. Plane()
             // takes only two numbers, so the whole vector is replaced to match.
             d.size = {4, 1, 6};
             return d;
         }()},
        {R"({"shape": "Cylinder", "topColour": "#FF0000"})",
         engine::MeshDesc::Cylinder(0.5f, 1.0f).WithGradient(glm::vec4(1), {1, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto object =
            Make(std::string(R"({"components": [{"type": "MeshRenderer", "mesh": )") + c.json + "}]}");
        EXPECT_EQ(object->GetComponent<engine::MeshRenderer>()->Mesh(), c.expected);
    }
}

TEST_F(GraphicsComponentsTest, BadContentNamesThePlace) {
    struct Case {
        const char* component;
        const char* path;
        const char* fragment;
    };
    // Each case pairs a faulty component with the JSON path the error must point to and a text its
    // message must contain. "#12345" has the wrong number of digits, while "#GG0000" has the right
    // length but letters that are not hexadecimal.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "mesh": {"shape": "Teapot"}})", "/components/0/mesh", "Teapot"},
        {R"({"type": "MeshRenderer", "mesh": {"shape": "Box", "colour": 1}})", "/components/0/mesh",
         "colour"},
        {R"({"type": "MeshRenderer", "colour": "#12345"})", "/components/0/colour", "#12345"},
        {R"({"type": "MeshRenderer", "colour": "#GG0000"})", "/components/0/colour", "hex"},
        {R"({"type": "CameraBrainComponent", "defaultBlend": {"style": "Wobble"}})",
         "/components/0/defaultBlend", "Wobble"},
        {R"({"type": "VirtualCameraComponent", "noise": {"profile": "Quake"}})", "/components/0/noise",
         "Quake"},
        {R"({"type": "VirtualCameraComponent", "noise": {"profile": "Shake6D", "amplitude": 2}})",
         "/components/0/noise/amplitude", "unknown key \"amplitude\""},
        {R"({"type": "VirtualCameraComponent", "follow": {"$ref": "Nowhere"}})", "/components/0/follow",
         "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            Make(std::string(R"({"components": [)") + c.component + "]}");
            // Reached only when Make returns normally; without it, bad content that loads silently
            // would pass.
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "/components/0/mesh" also accepts a deeper path such as
            // "/components/0/mesh/shape".
            EXPECT_EQ(e.JsonPath().rfind(c.path, 0), 0u) << e.JsonPath();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // A failed instantiation must leave nothing behind: after eight errors the scene still has no
    // root object.
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(GraphicsComponentsTest, DevSceneLoadsLitWithACameraBrainAndTwoVirtualCameras) {
    // The capture has to exist before the scene is loaded, so that errors logged during loading
    // reach the checks below.
    testing_support::LogCapture log;
    engine::HeadlessRunner runner(engine);
    instantiator.InstallSceneLoader(engine.GetScenes());
    auto meshes = std::make_shared<engine::MeshLibrary>();
    // Both renderers get the same mesh library, because the items of a frame refer to meshes in
    // it.
    auto null = std::make_shared<engine::NullRenderer>(meshes);
    engine::SceneRenderer renderer(engine, null, meshes);
    (void)engine.GetScenes().LoadSceneAsync("DevScene", true);
    // Loading is asynchronous and advances with the frames. Five of them let the load finish, the
    // brain pick a virtual camera and the renderer build a frame.
    runner.RunFrames(5);

    ASSERT_NE(engine.GetScenes().GetSceneByName("DevScene"), nullptr);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Exception).empty());
    auto* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->GetGameObject().CompareTag("MainCamera"));
    auto* brain = main->GetComponent<engine::CameraBrainComponent>();
    ASSERT_NE(brain, nullptr);
    EXPECT_NE(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(engine.GetScenes().FindObjectsOfType<engine::VirtualCameraComponent>(true).size(), 2u);
    EXPECT_NE(engine.GetScenes().FindObjectOfType<engine::Light>(), nullptr);

    const auto& frame = renderer.LastFrame();
    EXPECT_GE(frame.items.size(), 6u);
    EXPECT_GT(null->Stats().shadows, 0);
    // Every item is in view of the main camera: the scene is framed, not culled away.
    EXPECT_EQ(null->Stats().culledItems, 0);
}

}  // namespace
