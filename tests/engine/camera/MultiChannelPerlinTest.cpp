/*
 * Exercises the camera shake noise, on its own and attached to a VirtualCamera. A profile supplies
 * the waves, Advance moves the noise along, and PositionOffset and OrientationOffset then give the
 * shake for that moment. After changing a gain the tests call Advance(0), which refreshes the
 * offsets without moving noise time. On a camera, UpdateState takes the offsets into State, turned
 * into the camera's own axes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/camera/MultiChannelPerlin.h"
#include "engine/camera/VirtualCamera.h"

namespace {

using engine::MultiChannelPerlin;
using engine::NoiseSettings;
using engine::VirtualCamera;

// One read-only profile serves several noise instances; seed, gains and noise time belong to each
// instance.
const auto kProfile = std::make_shared<const NoiseSettings>(NoiseSettings::Shake6D());

// Records both offsets after each 1/60 s step, so 120 frames give 240 vectors. Comparing two
// trails compares position and orientation together.
std::vector<glm::vec3> Trail(MultiChannelPerlin& noise, int frames) {
    std::vector<glm::vec3> trail;
    for (int i = 0; i < frames; ++i) {
        noise.Advance(1.0f / 60.0f);
        trail.push_back(noise.PositionOffset());
        trail.push_back(noise.OrientationOffset());
    }
    return trail;
}

TEST(MultiChannelPerlin, NoiseIsZeroWhenGainsAreZero) {
    // The quiet camera has no noise at all and serves as the reference. Exact equality shows that
    // zero gains add nothing, not even a rounding error.
    VirtualCamera quiet("quiet");
    VirtualCamera shaken("shaken");
    for (VirtualCamera* c : {&quiet, &shaken})
        c->SetPose({1, 2, 3}, glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    MultiChannelPerlin& noise = shaken.AddNoise(5);
    noise.SetProfile(kProfile);
    noise.SetAmplitudeGain(0.0f);
    noise.SetFrequencyGain(0.0f);
    for (int i = 0; i < 30; ++i) {
        quiet.UpdateState(1.0f / 60.0f);
        shaken.UpdateState(1.0f / 60.0f);
        EXPECT_EQ(shaken.State(), quiet.State());
    }
    EXPECT_EQ(noise.PositionOffset(), glm::vec3(0.0f));
    EXPECT_EQ(noise.OrientationOffset(), glm::vec3(0.0f));
}

TEST(MultiChannelPerlin, GainsScaleTheShakeAndNoProfileMeansNoShake) {
    MultiChannelPerlin noise(5);
    // Advancing without a profile is allowed and leaves the offset at zero.
    noise.Advance(0.1f);
    EXPECT_EQ(noise.PositionOffset(), glm::vec3(0.0f));  // no profile
    noise.SetProfile(kProfile);
    float largest = 0.0f;
    float largestAngle = 0.0f;
    // Ten seconds of noise, so that the peaks show the range of the shake and not one lucky
    // moment.
    for (int i = 0; i < 600; ++i) {
        noise.Advance(1.0f / 60.0f);
        largest = std::max(largest, glm::length(noise.PositionOffset()));
        largestAngle = std::max(largestAngle, glm::length(noise.OrientationOffset()));
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LT(largest, 0.2f);  // amplitudes of Shake6D summed per axis stay below this
    EXPECT_GT(largestAngle, 0.3f);
    const glm::vec3 atGainOne = noise.PositionOffset();
    noise.SetAmplitudeGain(2.0f);
    noise.Advance(0.0f);  // same noise time, twice the gain
    // The bound scales with the offset, since doubling may round; the small constant keeps it
    // above zero if the offset happens to be tiny.
    EXPECT_LT(glm::length(noise.PositionOffset() - atGainOne * 2.0f), glm::length(atGainOne) * 1e-5f + 1e-7f);
}

TEST(MultiChannelPerlin, FrequencyGainZeroFreezesTheNoise) {
    MultiChannelPerlin noise(9);
    noise.SetProfile(kProfile);
    noise.Advance(0.37f);
    noise.SetFrequencyGain(0.0f);
    noise.Advance(0.0f);
    const glm::vec3 frozen = noise.PositionOffset();
    // A frozen value of zero would prove nothing, as missing noise would pass the test too.
    EXPECT_NE(frozen, glm::vec3(0.0f));
    for (int i = 0; i < 10; ++i) noise.Advance(0.1f);
    EXPECT_EQ(noise.PositionOffset(), frozen);
}

TEST(MultiChannelPerlin, SameSeedSameShakeOtherSeedOtherShake) {
    MultiChannelPerlin a(1), b(1), c(2);
    for (auto* n : {&a, &b, &c}) n->SetProfile(kProfile);
    const auto ta = Trail(a, 120);
    // Exact equality is fair here: both instances take the same steps, so even their rounding
    // agrees.
    EXPECT_EQ(ta, Trail(b, 120));
    EXPECT_NE(ta, Trail(c, 120));
}

TEST(MultiChannelPerlin, ShakeMovesTheCameraInItsOwnAxes) {
    VirtualCamera camera;
    camera.SetPose({0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto profile = std::make_shared<NoiseSettings>();
    profile->position.push_back({{0, 0}, {0, 0}, {1.0f, 0.5f, true}});  // a steady wave on local z only
    camera.AddNoise().SetProfile(profile);
    // A quarter turn about y carries local +Z to world +X, so a wave of up to 0.5 on local z has
    // to appear on world x and leave y and z at rest.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    camera.SetPose({0, 0, 0}, turned);
    camera.UpdateState(0.1f);
    const glm::vec3 moved = camera.State().position;
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f);  // local z is world x after the turn
    EXPECT_GT(std::abs(moved.x), 0.0f);
    EXPECT_LE(std::abs(moved.x), 0.5f + 1e-5f);
}

}  // namespace
