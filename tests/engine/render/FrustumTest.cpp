/*
 * Checks which spheres a view frustum keeps. Each case builds a frustum from projection times view
 * and asks whether a sphere in world space touches it, first with a perspective camera at the
 * origin, then with an orthographic one moved along x.
 */
#include "engine/render/detail/Frustum.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace {

struct SphereCase {
    std::string name;
    glm::vec3 centre;
    float radius;
    bool visible;
};

// Shows the case's name in test names and failure messages.
void PrintTo(const SphereCase& c, std::ostream* os) {
    *os << c.name;
}

class FrustumCulling : public testing::TestWithParam<SphereCase> {};

// A camera at the origin looking down -z with a 90 degree field of view: the side planes are x = +-z.
TEST_P(FrustumCulling, SpheresInsideOrTouchingSurvive) {
    const auto& c = GetParam();
    const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    // The view has to be part of the matrix: with it the planes lie in world space, where the
    // sphere centres are given.
    const engine::Frustum frustum(projection * view);
    EXPECT_EQ(frustum.IntersectsSphere(c.centre, c.radius), c.visible);
}

// Distance to a side plane is (|x| - |z|) / sqrt(2). At y = 12, z = -10 that is 1.41, so radius 1
// is out and radius 2 still touches. The far plane works the same way: 3 units beyond it with
// radius 2 is out, 1 unit beyond is in.
INSTANTIATE_TEST_SUITE_P(Perspective, FrustumCulling,
                         testing::Values(SphereCase{"Ahead", {0, 0, -10}, 1, true},
                                         SphereCase{"Behind", {0, 0, 10}, 1, false},
                                         SphereCase{"BeyondFar", {0, 0, -103}, 2, false},
                                         SphereCase{"StraddlesFar", {0, 0, -101}, 2, true},
                                         SphereCase{"BeforeNear", {0, 0, -0.05f}, 0.01f, false},
                                         SphereCase{"OutsideRight", {20, 0, -10}, 1, false},
                                         // 0.35 units outside the right plane, radius 1: still touching.
                                         SphereCase{"StraddlesRight", {10.5f, 0, -10}, 1, true},
                                         SphereCase{"OutsideTop", {0, 12, -10}, 1, false},
                                         SphereCase{"OutsideBottomButLarge", {0, -12, -10}, 2, true},
                                         SphereCase{"AroundCamera", {0, 0, 0}, 0.5f, true}));

// The camera at x = 100 sees x from 95 to 105. A sphere at 106 with radius 0.5 ends at 105.5 and
// is out. The one at x = 0 would pass if the view matrix were ignored.
TEST(Frustum, FollowsTheCameraTransform) {
    const glm::mat4 projection = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.1f, 50.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(100, 0, 0), glm::vec3(100, 0, -1), glm::vec3(0, 1, 0));
    const engine::Frustum frustum(projection * view);
    EXPECT_TRUE(frustum.IntersectsSphere({104, 0, -20}, 0.5f));
    EXPECT_FALSE(frustum.IntersectsSphere({0, 0, -20}, 0.5f));
    EXPECT_FALSE(frustum.IntersectsSphere({106, 0, -20}, 0.5f));
}

}  // namespace
