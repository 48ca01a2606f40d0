/*
 * Checks the conversions between world space and screen pixels, the LookRotation helper and lens
 * blending. A pose gives the view matrix and a lens the projection; WorldToScreenPoint and
 * ScreenPointToRay take both with a viewport, so the round trip fails if they disagree about axes
 * or pixel origin. The convention held here is a camera that looks along +Z, with screen x growing
 * to the right, y growing upwards, and z as the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraLens.h"
#include "engine/camera/CameraMath.h"

namespace {

using engine::CameraLens;
using engine::Viewport;

// Takes away the part of v that runs along the ray and measures the rest. The direction must have
// unit length, and a point behind the origin is measured against the line extended backwards.
float DistanceToRay(const engine::Ray& ray, glm::vec3 p) {
    const glm::vec3 v = p - ray.origin;
    return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

TEST(CameraMath, ScreenAndWorldRoundTrip) {
    struct Case {
        glm::vec3 position;
        glm::quat rotation;
        CameraLens lens;
        Viewport viewport;
    };
    // In the last two cases the lens's fourth value matches the viewport's shape: 1080 / 1920 =
    // 0.5625 and 800 / 400 = 2. The last viewport also starts at (100, 50), so an offset applied
    // in only one direction would show up.
    const Case cases[] = {
        {{0, 0, 0}, glm::quat(1, 0, 0, 0), CameraLens{}, Viewport{}},
        {{0, 6, -8},
         glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)),
         CameraLens{50, 0.1f, 200, 0.5625f},
         Viewport{0, 0, 1080, 1920}},
        {{3, 2, 1},
         glm::normalize(glm::quat(0.8f, 0.1f, -0.5f, 0.3f)),
         CameraLens{80, 1.0f, 50, 2.0f},
         Viewport{100, 50, 800, 400}},
    };
    // Given in camera space, 2 to 20 units ahead; the pose turns them into world points, so
    // local.z is also the depth expected on screen.
    const glm::vec3 localPoints[] = {{0, 0, 5}, {1.5f, -0.7f, 10}, {-2, 3, 20}, {0.1f, 0.1f, 2}};
    for (const Case& c : cases) {
        const glm::mat4 view = engine::ViewMatrix(c.position, c.rotation);
        const glm::mat4 proj = c.lens.ProjectionMatrix();
        for (const glm::vec3& local : localPoints) {
            const glm::vec3 world = c.position + c.rotation * local;
            const glm::vec3 screen = engine::WorldToScreenPoint(world, c.viewport, view, proj);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);  // distance in front of the camera
            const engine::Ray ray = engine::ScreenPointToRay({screen.x, screen.y}, c.viewport, view, proj);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The tolerance grows with distance, because a small error in direction spreads along
            // the ray: 0.002 at depth 2, 0.02 at depth 20.
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f * local.z);
            // And back: a point on the ray lands on the same pixel.
            const glm::vec3 again = engine::WorldToScreenPoint(ray.GetPoint(7.0f), c.viewport, view, proj);
            EXPECT_NEAR(again.x, screen.x, 0.05f);
            EXPECT_NEAR(again.y, screen.y, 0.05f);
        }
    }
}

TEST(CameraMath, CameraLooksAlongPlusZWithRightAndUpOnScreen) {
    const Viewport viewport{0, 0, 1000, 2000};
    const CameraLens lens;
    const glm::mat4 view = engine::ViewMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0));
    const glm::mat4 proj = lens.ProjectionMatrix();
    // A point on the viewing axis lands in the middle of the viewport: half of 1000 and half of
    // 2000.
    const glm::vec3 centre = engine::WorldToScreenPoint({0, 0, 5}, viewport, view, proj);
    EXPECT_NEAR(centre.x, 500.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 1000.0f, 1e-3f);
    EXPECT_GT(engine::WorldToScreenPoint({1, 0, 5}, viewport, view, proj).x, 500.0f);   // right is right
    EXPECT_GT(engine::WorldToScreenPoint({0, 1, 5}, viewport, view, proj).y, 1000.0f);  // up is up
    EXPECT_LT(engine::WorldToScreenPoint({0, 0, -5}, viewport, view, proj).z, 0.0f);    // behind
    const engine::Ray ray = engine::ScreenPointToRay({500, 1000}, viewport, view, proj);
    // The ray starts on the near plane, not at the camera position.
    EXPECT_NEAR(ray.origin.z, lens.nearClip, 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
}

TEST(CameraMath, LookRotationAimsForwardKeepsUpAndFallsBack) {
    const glm::quat r = engine::LookRotation({1, 0, 0});
    EXPECT_LT(glm::length(r * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 1e-5f);
    EXPECT_LT(glm::length(r * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 1e-5f);
    // This direction is tilted, so the up axis cannot stay vertical. A level right axis is what
    // shows that no roll crept in.
    const glm::vec3 dir = glm::normalize(glm::vec3(2, -3, 4));
    const glm::quat down = engine::LookRotation(dir);
    EXPECT_LT(glm::length(down * glm::vec3(0, 0, 1) - dir), 1e-5f);
    EXPECT_NEAR((down * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f);  // no roll
    const glm::quat fallback = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    // A zero vector has no direction to aim at, so the caller's fallback comes back unchanged.
    EXPECT_EQ(engine::LookRotation({0, 0, 0}, {0, 1, 0}, fallback), fallback);
    // Straight down is parallel to world up, which leaves the roll undefined; only the aim is
    // checked.
    const glm::quat straightDown = engine::LookRotation({0, -1, 0});
    EXPECT_LT(glm::length(straightDown * glm::vec3(0, 0, 1) - glm::vec3(0, -1, 0)), 1e-5f);
}

TEST(CameraMath, ViewportWithoutAreaIsRejected) {
    // Turning a pixel into a fraction of the viewport would divide by this zero width. The
    // matrices play no part, so identities do.
    EXPECT_THROW(engine::ScreenPointToRay({0, 0}, Viewport{0, 0, 0, 100}, glm::mat4(1), glm::mat4(1)),
                 std::invalid_argument);
}

TEST(CameraMath, LensesBlendAndEndExactly) {
    const CameraLens a{40, 0.1f, 100, 0.5f};
    const CameraLens b{60, 0.5f, 300, 1.0f};
    // Compared with ==, not a tolerance: a blend that has reached its end must give exactly the
    // target lens.
    EXPECT_EQ(CameraLens::Lerp(a, b, 0.0f), a);
    EXPECT_EQ(CameraLens::Lerp(a, b, 1.0f), b);
    EXPECT_FLOAT_EQ(CameraLens::Lerp(a, b, 0.5f).fieldOfView, 50.0f);
}

}  // namespace
