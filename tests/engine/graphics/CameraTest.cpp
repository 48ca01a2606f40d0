/*
 * Checks the camera component's conversions between pixels and world space, its handling of pixel
 * sizes and the choice of the main camera. The conversions are compared with the free camera math
 * functions, fed with the same pose and lens, and then with directions worked out by hand. The
 * main camera test places several cameras through Add and changes their enabled flags and activity
 * one at a time.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraMath.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"

using engine::Camera;
using engine::GameObject;

namespace {

class CameraTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.GetScenes().CreateScene("Test");

    Camera& Add(const std::string& name, const std::string& tag = "Untagged") {
        auto object = GameObject::Create(name, scene);
        object->SetTag(tag);
        return object->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenPointToRayAndWorldToScreenPointMatchTheCameraMath) {
    auto& camera = Add("Camera");
    camera.GetTransform().SetLocalPosition({1, 5, -7});
    camera.GetTransform().LookAt({0, 0, 0});
    camera.fieldOfView = 45.0f;
    camera.SetPixelSize({1080, 1920});
    const engine::Viewport viewport{0, 0, 1080, 1920};
    const glm::mat4 view = engine::ViewMatrix({1, 5, -7}, camera.GetTransform().WorldRotation());
    // Near 0.3 and far 1000 are not set on the camera here, so they have to equal its defaults.
    // The aspect is 1080 / 1920 = 0.5625.
    const glm::mat4 projection =
        engine::CameraLens{45.0f, 0.3f, 1000.0f, 1080.0f / 1920.0f}.ProjectionMatrix();

    for (const glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(0, 0), glm::vec2(1000, 200)}) {
        const engine::Ray expected = engine::ScreenPointToRay(screen, viewport, view, projection);
        const engine::Ray actual = camera.ScreenPointToRay(screen);
        EXPECT_NEAR(glm::distance(actual.origin, expected.origin), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(actual.direction, expected.direction), 0.0f, 1e-5f);
    }
    // The centre of the screen looks at the target; the target lands on the centre pixel.
    const engine::Ray centre = camera.ScreenPointToRay({540, 960});
    EXPECT_NEAR(glm::dot(centre.direction, glm::normalize(glm::vec3(-1, -5, 7))), 1.0f, 1e-5f);
    const glm::vec3 onScreen = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(onScreen.x, 540.0f, 1e-2f);
    EXPECT_NEAR(onScreen.y, 960.0f, 1e-2f);
    // The z result is a distance in world units, here sqrt(1 + 25 + 49), about 8.66, and not a
    // depth from 0 to 1.
    EXPECT_NEAR(onScreen.z, glm::length(glm::vec3(1, 5, -7)), 1e-3f);
    // +X of the world is on the right of a camera looking along +Z.
    camera.GetTransform().SetLocalPosition({0, 0, -10});
    camera.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 540.0f);
    // Pixel y grows upwards: a point above the view axis lands above 960, which is half of the
    // height of 1920.
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, 960.0f);
}

TEST_F(CameraTest, PixelSizeSetsTheAspectAndIgnoresEmptySizes) {
    auto& camera = Add("Camera");
    camera.SetPixelSize({800, 400});
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    EXPECT_FLOAT_EQ(camera.Lens().aspect, 2.0f);
    // One zero side is enough to reject the whole size, which keeps the aspect from becoming 0.
    camera.SetPixelSize({0, 400});
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(800, 400));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirstActiveAndEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& first = Add("First");
    auto& second = Add("Second");
    EXPECT_EQ(Camera::Main(), &first);
    auto& tagged = Add("Tagged", "MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Now the component is enabled but its object is inactive. Both conditions are required, so
    // the tag does not help and Second stays the choice.
    tagged.SetEnabled(true);
    tagged.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
