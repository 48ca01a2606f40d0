/*
 * Checks the transform maths against values that can be worked out by hand: Euler angle
 * conversion, world values through a parent, reparenting and LookAt. Axes are left-handed, with +Z
 * forward, +Y up and +X right. The Euler tests need no engine; the others create objects in one
 * and set local or world values, then compare what comes back within a small tolerance. Rotations
 * are compared as rotations, since different numbers can describe the same one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Wide enough for float rounding after several rotations and matrix products at the sizes used
// here, which are around 10.
constexpr float Eps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, Eps) << what;
    EXPECT_NEAR(actual.y, expected.y, Eps) << what;
    EXPECT_NEAR(actual.z, expected.z, Eps) << what;
}

void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, Eps);  // q and -q are the same rotation
}

class Transforms : public ::testing::Test {
protected:
    engine::Engine engine;
    // The local pointer ends with this function, so the returned reference relies on the engine
    // keeping the object alive.
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        auto object = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
        return object->GetTransform();
    }
};

TEST(EulerAngles, AxesFollowTheLeftHandedConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
        glm::vec3 up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // roll
    };
    for (const Case& c : cases) {
        const glm::quat q = engine::EulerDegreesToQuat(c.euler);
        // Checking two axes is enough to fix the whole rotation, and a flipped sign convention
        // would turn the expected vectors the other way.
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward, "forward");
        ExpectNear(q * glm::vec3(0, 1, 0), c.up, "up");
    }
}

TEST(EulerAngles, RoundTripIncludingGimbalLock) {
    // At a pitch of 90 or 270 degrees, yaw and roll turn about the same axis, so many angle
    // triples give one rotation. {90, 30, 0} may come back as other angles.
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 0}, {0, 180, 270},
                               {89, 10, 5},  {90, 30, 0},  {270, 0, 0}};
    for (const glm::vec3& euler : cases) {
        const glm::quat q = engine::EulerDegreesToQuat(euler);
        const glm::vec3 back = engine::QuatToEulerDegrees(q);
        ExpectSameRotation(engine::EulerDegreesToQuat(back), q);
        for (int i = 0; i < 3; ++i) {
            // Angles come back in [0, 360), so -10 degrees is reported as 350.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Away from a pitch of 90 or 270 the same angles must come back, not just an equal rotation.
    ExpectNear(engine::QuatToEulerDegrees(engine::EulerDegreesToQuat({10, 20, 30})), {10, 20, 30});
}

TEST_F(Transforms, WorldValuesComposeThroughTheHierarchy) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({0, 0, 1});

    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by 10,
    // which gives 12.
    ExpectNear(child.WorldPosition(), {12, 0, 0});  // parent's forward is +X, scaled by 2
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.Right(), {0, 0, -1});
    ExpectNear(child.WorldScale(), {2, 2, 2});
    // The point is scaled by 2 as well, so it lands 2 beyond the child: 12 + 2 = 14.
    ExpectNear(child.TransformPoint({0, 0, 1}), {14, 0, 0});
    ExpectNear(child.InverseTransformPoint({14, 0, 0}), {0, 0, 1});
    // Directions ignore position and scale, so the result keeps length 1.
    ExpectNear(child.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // Moving the parent moves the cached child values too.
    parent.SetLocalPosition({0, 5, 0});
    ExpectNear(child.WorldPosition(), {2, 5, 0});
    const glm::mat4 expected =
        child.Parent()->LocalToWorldMatrix() * glm::translate(glm::mat4(1), glm::vec3(0, 0, 1));
    // glm matrices are stored by column, and column 3 holds the translation.
    ExpectNear(glm::vec3(child.LocalToWorldMatrix()[3]), glm::vec3(expected[3]));
}

TEST_F(Transforms, SettingWorldValuesSolvesForLocalOnes) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 0, 90});
    // The uneven scale together with the rotation makes the order of the inverse steps matter when
    // solving for local values.
    parent.SetLocalScale({2, 1, 1});
    Transform& child = Make("Child", &parent);

    child.SetWorldPosition({5, 5, 5});
    ExpectNear(child.WorldPosition(), {5, 5, 5});
    const glm::quat target = engine::EulerDegreesToQuat({30, 60, 0});
    child.SetWorldRotation(target);
    ExpectSameRotation(child.WorldRotation(), target);
    child.SetWorldScale({4, 1, 1});
    ExpectNear(child.WorldScale(), {4, 1, 1});
    // The parent's scale is divided out axis by axis: 4 / 2 = 2, and 1 / 1 = 1 for the others.
    ExpectNear(child.LocalScale(), {2, 1, 1});
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalValues) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({0, 10, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& object = Make("Object");
    object.SetLocalPosition({1, 0, 0});

    // With true the world pose stays as it was, so the object still faces +Z under a parent turned
    // by 90 degrees.
    object.SetParent(&parent, true);
    ExpectNear(object.WorldPosition(), {1, 0, 0});
    ExpectNear(object.Forward(), {0, 0, 1});
    object.SetParent(nullptr, true);
    // Without a parent, local and world values are the same, so the round trip must return the
    // starting position.
    ExpectNear(object.LocalPosition(), {1, 0, 0});

    object.SetParent(&parent, false);
    ExpectNear(object.LocalPosition(), {1, 0, 0});
    // With false the local values stay. The parent's yaw turns (1, 0, 0) into (0, 0, -1), and its
    // position adds 10 to y.
    ExpectNear(object.WorldPosition(), {0, 10, -1});
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(&parent.GetChild(0), &object);
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
    Transform& eye = Make("Eye");
    eye.SetWorldPosition({0, 5, -10});
    eye.LookAt({0, 0, 0});
    // The expected direction is target minus eye: (0, 0, 0) - (0, 5, -10) = (0, -5, 10).
    ExpectNear(eye.Forward(), glm::normalize(glm::vec3(0, -5, 10)));
    // Looking at the target alone leaves the roll open; this makes sure that the eye is not upside
    // down.
    EXPECT_GT(eye.Up().y, 0.0f);
    eye.LookAt({0, 100, -10});  // straight up: still a valid rotation
    ExpectNear(eye.Forward(), {0, 1, 0});
    // Looking along world up makes its cross product with the view direction zero. A unit-length
    // up vector shows that no zero or NaN axis came out of it.
    EXPECT_NEAR(glm::length(eye.Up()), 1.0f, Eps);
}

}  // namespace
