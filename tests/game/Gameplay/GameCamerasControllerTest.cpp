/*
 * Exercises camera switching, shaking, waiting for a blend and the level-completed effect on real
 * camera objects. Each test makes its cameras, hands them to a controller and switches by type;
 * shakes are then requested through the controller or set straight on a camera, and the noise
 * gains are read back frame by frame. Blend tests add a main camera with a brain or leave it out
 * on purpose. The effect tests load a particle template from a temporary directory and follow the
 * created object until it is gone.
 */
#include "game/Gameplay/GameCamerasController.h"

#include <algorithm>
#include <fstream>

#include "engine/fx/FxComponents.h"
#include "engine/fx/ParticleService.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "tests/game/Gameplay/CameraTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using game::CameraShakeType;
using game::CameraType;
using game::VirtualCamera;

class GameCamerasControllerTest : public gameplay_tests::CamerasFixture {};

TEST_F(GameCamerasControllerTest, SwitchingActivatesEveryCameraOfTheTypeAndTheLastOneListedIsCurrent) {
    auto& home = MakeCamera(CameraType::Home, "Home");
    auto& gameA = MakeCamera(CameraType::Game, "GameA");
    auto& gameB = MakeCamera(CameraType::Game, "GameB");
    auto& end = MakeCamera(CameraType::End, "End");
    auto& controller = MakeController({&home, &gameA, &gameB, &end});
    EXPECT_EQ(controller.CurrentCameraType(), CameraType::None);
    EXPECT_EQ(controller.CurrentCamera(), nullptr);

    controller.SwitchCameraTo(CameraType::Game);
    EXPECT_FALSE(home.IsActive());
    EXPECT_TRUE(gameA.IsActive());
    EXPECT_TRUE(gameB.IsActive());
    EXPECT_FALSE(end.IsActive());
    EXPECT_EQ(controller.CurrentCamera(), &gameB);
    EXPECT_EQ(controller.CurrentCameraType(), CameraType::Game);
    // GetCamera gives the first listed camera of the type, whereas CurrentCamera is the last one;
    // with two Game cameras the two calls differ.
    EXPECT_EQ(controller.GetCamera(CameraType::Game), &gameA);

    controller.SwitchCameraTo(CameraType::Home);
    EXPECT_TRUE(home.IsActive());
    EXPECT_FALSE(gameA.IsActive());
    EXPECT_FALSE(gameB.IsActive());
    EXPECT_EQ(controller.CurrentCamera(), &home);
}

// The type and the camera part ways here: the type becomes End, while the current camera still
// points to Home, which is now inactive. Callers cannot infer one from the other.
TEST_F(GameCamerasControllerTest, ATypeWithoutCamerasDeactivatesAllAndKeepsTheCurrentCamera) {
    auto& home = MakeCamera(CameraType::Home, "Home");
    auto& game = MakeCamera(CameraType::Game, "Game");
    auto& controller = MakeController({&home, &game});
    controller.SwitchCameraTo(CameraType::Home);

    controller.SwitchCameraTo(CameraType::End);
    EXPECT_FALSE(home.IsActive());
    EXPECT_FALSE(game.IsActive());
    EXPECT_EQ(controller.CurrentCamera(), &home);
    EXPECT_EQ(controller.CurrentCameraType(), CameraType::End);
    EXPECT_EQ(controller.GetCamera(CameraType::End), nullptr);
}

TEST_F(GameCamerasControllerTest, TheControllerBindsItselfWhileItExists) {
    auto& controller = MakeController({});
    EXPECT_EQ(container.TryResolve<game::GameCamerasController>().get(), &controller);
    // Destroyed at once, not at the end of a frame, so the binding must be gone by the next line
    // without a frame being run.
    engine::Object::DestroyImmediate(controller.GetGameObject());
    EXPECT_EQ(container.TryResolve<game::GameCamerasController>(), nullptr);
}

TEST_F(GameCamerasControllerTest, AShakeFadesTheGainsInAndOutAndRefusesANewOneUntilItsDurationHasPassed) {
    auto& live = MakeCamera(CameraType::Game, "Live");
    auto& off = MakeCamera(CameraType::Home, "Off");
    // transition 0.4 s: 0.2 s in, 0.2 s out; then 0.5 s during which the camera counts as shaking.
    auto& controller = MakeController({&live, &off}, {Shake(CameraShakeType::Heavy, 2.0f, 3.0f, 0.4f, 0.5f)});
    controller.SwitchCameraTo(CameraType::Game);
    runner.RunFrames(1);
    const double start = Now();
    controller.ShakeCamera(CameraShakeType::Heavy);
    ASSERT_TRUE(live.IsShaking());
    EXPECT_NE(live.Camera()->Noise()->Profile(), nullptr);
    EXPECT_FALSE(off.IsShaking());

    float peakAmplitude = 0.0f, peakFrequency = 0.0f;
    runner.RunUntil(
        [&] {
            peakAmplitude = std::max(peakAmplitude, Amplitude(live));
            peakFrequency = std::max(peakFrequency, Frequency(live));
            // Sampling goes on to 0.5 s, past the 0.4 s transition, so the peaks cover the whole
            // rise and fall and the gains are back at zero afterwards.
            return Now() - start >= 0.5;
        },
        100);
    // The highest point at 0.2 s may fall between two frames, hence the tolerance.
    EXPECT_NEAR(peakAmplitude, 2.0f, 0.05f);
    EXPECT_NEAR(peakFrequency, 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(Amplitude(live), 0.0f);
    EXPECT_FLOAT_EQ(Frequency(live), 0.0f);
    EXPECT_TRUE(live.IsShaking());

    // A second request while the first is still counting down starts nothing.
    controller.ShakeCamera(CameraShakeType::Heavy);
    // At about 0.6 s the first shake still has 0.3 s to run. A second one started here would have
    // raised the gain by now.
    runner.RunFrames(5);
    EXPECT_FLOAT_EQ(Amplitude(live), 0.0f);

    ASSERT_TRUE(runner.RunUntil([&] { return !live.IsShaking(); }, 100));
    // The transition and the duration add up: 0.4 + 0.5 = 0.9 s from the request to the end.
    EXPECT_NEAR(Now() - start, 0.9, 0.05);
    EXPECT_FLOAT_EQ(Amplitude(off), 0.0f);

    controller.ShakeCamera(CameraShakeType::Heavy);
    EXPECT_TRUE(live.IsShaking());
}

TEST_F(GameCamerasControllerTest, AShakeTypeThatIsNotAvailableChangesNothing) {
    auto& camera = MakeCamera(CameraType::Game, "Game");
    // A starting gain other than zero separates an untouched camera from one whose gains were
    // reset.
    camera.Camera()->Noise()->SetAmplitudeGain(0.25f);
    auto& controller = MakeController({&camera}, {Shake(CameraShakeType::Heavy, 2.0f, 3.0f, 0.4f, 0.5f)});
    controller.SwitchCameraTo(CameraType::Game);

    controller.ShakeCamera(CameraShakeType::Light);
    runner.RunFrames(10);
    EXPECT_FALSE(camera.IsShaking());
    EXPECT_FLOAT_EQ(Amplitude(camera), 0.25f);
    EXPECT_EQ(camera.Camera()->Noise()->Profile(), nullptr);
}

TEST_F(GameCamerasControllerTest, DeactivatingAShakingCameraStopsTheShakeAndZeroesItsGains) {
    auto& game = MakeCamera(CameraType::Game, "Game");
    auto& end = MakeCamera(CameraType::End, "End");
    auto& controller = MakeController({&game, &end}, {Shake(CameraShakeType::Light, 1.0f, 2.0f, 1.0f, 0.5f)});
    controller.SwitchCameraTo(CameraType::Game);
    controller.ShakeCamera(CameraShakeType::Light);
    // Ten frames are 0.2 s, so the gain is still rising when the camera is switched off.
    runner.RunFrames(10);  // well inside the 0.5 s fade-in
    ASSERT_GT(Amplitude(game), 0.0f);

    controller.SwitchCameraTo(CameraType::End);
    EXPECT_FALSE(game.IsActive());
    EXPECT_FALSE(game.IsShaking());
    EXPECT_FLOAT_EQ(Amplitude(game), 0.0f);
    EXPECT_FLOAT_EQ(Frequency(game), 0.0f);
    // The fade-in must not go on raising the gains of the inactive camera.
    runner.RunFrames(60);
    EXPECT_FLOAT_EQ(Amplitude(game), 0.0f);
    EXPECT_FLOAT_EQ(Frequency(game), 0.0f);

    // Back on, it is quiet and takes a new shake.
    controller.SwitchCameraTo(CameraType::Game);
    EXPECT_FLOAT_EQ(Amplitude(game), 0.0f);
    controller.ShakeCamera(CameraShakeType::Light);
    EXPECT_TRUE(game.IsShaking());
}

TEST_F(GameCamerasControllerTest, ShakesWithoutNoiseOrWithoutANoiseStageLeaveTheCameraStill) {
    auto& camera = MakeCamera(CameraType::Game, "Game");
    auto& bare = MakeCamera(CameraType::Game, "Bare", /*noise=*/false);
    auto& controller = MakeController({&camera, &bare});
    controller.SwitchCameraTo(CameraType::Game);
    // SetShake takes a pointer, so the shakes are locals that live until the test ends and outlast
    // the frames run with them.
    const auto strong = Shake(CameraShakeType::Heavy, 2.0f, 3.0f, 0.4f, 0.5f);

    // This camera was made without a noise stage, so there is nothing to drive and it must not
    // count as shaking.
    bare.SetShake(&strong);
    EXPECT_FALSE(bare.IsShaking());

    camera.SetShake(&strong);
    runner.RunFrames(5);
    ASSERT_GT(Amplitude(camera), 0.0f);
    // The null is the noise profile. Such a shake starts nothing, but it still ends the one in
    // progress and zeroes its gains.
    game::CameraShake silent{CameraShakeType::Light, nullptr, 0.3f, 0.5f};
    camera.SetShake(&silent);
    EXPECT_FALSE(camera.IsShaking());
    EXPECT_FLOAT_EQ(Amplitude(camera), 0.0f);
    // 0.6 s is longer than what was left of the strong shake's 0.4 s transition, so a leftover
    // fade would show.
    runner.RunFrames(30);
    EXPECT_FLOAT_EQ(Amplitude(camera), 0.0f);
    EXPECT_FLOAT_EQ(Frequency(camera), 0.0f);
}

TEST_F(GameCamerasControllerTest, ExecuteAfterBlendWaitsForTheBrainToSettle) {
    auto& brain = MakeMainCamera(0.5f);
    auto& home = MakeCamera(CameraType::Home, "Home", true, {0, 5, -5});
    auto& game = MakeCamera(CameraType::Game, "Game", true, {0, 3, -8});
    auto& controller = MakeController({&home, &game});
    controller.SwitchCameraTo(CameraType::Home);
    // Lets the brain take up the Home camera first, so the blend measured below is the one from
    // Home to Game.
    runner.RunFrames(3);
    ASSERT_FALSE(brain.IsBlending());

    controller.SwitchCameraTo(CameraType::Game);
    int runs = 0;
    // Starts as true, and the time below as -1, so neither check can pass unless the callback
    // really ran.
    bool blendingWhenRun = true;
    double ranAt = -1;
    const double switched = Now();
    controller.ExecuteAfterBlend([&] {
        ++runs;
        blendingWhenRun = brain.IsBlending();
        ranAt = Now();
    });
    runner.RunFrames(60);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(blendingWhenRun);
    // The callback may come later than the 0.5 s blend but not earlier; the tiny margin absorbs
    // rounding in the summed frame times.
    EXPECT_GE(ranAt - switched, 0.5 - 1e-6);
    EXPECT_EQ(brain.ActiveVirtualCamera(), game.Camera());
}

// Without a brain there is no blend to watch, yet the action is still put off: not run after one
// frame, run by the third, and not run again in the five that follow.
TEST_F(GameCamerasControllerTest, WithoutABrainExecuteAfterBlendRunsAfterTwoFrames) {
    auto& controller = MakeController({});
    int runs = 0;
    controller.ExecuteAfterBlend([&] { ++runs; });
    runner.RunFrames(1);
    EXPECT_EQ(runs, 0);
    runner.RunFrames(2);
    EXPECT_EQ(runs, 1);
    runner.RunFrames(5);
    EXPECT_EQ(runs, 1);
}

class LevelCompletedFxTest : public gameplay_tests::CamerasFixture {
protected:
    // The template is on disk and the particle component registered before any test asks for the
    // effect. The temporary stream closes at the end of its statement, so the file is complete
    // when it is read. The burst emits at time 0 within 0.2 s and its particles live 0.3 s, which
    // keeps the effect short.
    void SetUp() override {
        CamerasFixture::SetUp();
        std::filesystem::create_directories(content.Path() / "Fx");
        std::ofstream(content.Path() / "Fx" / "Burst.json")
            << R"({"name": "Burst", "components": [{"type": "ParticleSystem", "desc": {"duration": 0.2,
                  "looping": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 5}],
                  "startLifetime": 0.3}}]})";
        engine::RegisterFxComponents(registry);
        container.BindInstance(instantiator);
        particles = engine::ParticleService::Install(engineInstance);
    }
    // The particle service was installed into the engine, so it is released before the base
    // fixture takes its own parts down.
    void TearDown() override {
        particles.reset();
        CamerasFixture::TearDown();
    }

    // The order of these members matters: the directory comes before the resources that use its
    // path, and both resources and registry before the instantiator built from them.
    testing_support::TempDir content;
    engine::Resources resources{content.Path()};
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Instantiator> instantiator =
        std::make_shared<engine::Instantiator>(resources, registry);
    std::unique_ptr<engine::ParticleService> particles;
};

TEST_F(LevelCompletedFxTest, TheEffectAppearsUnrotatedAtItsPositionAndGoesOnceItHasPlayedOut) {
    auto& controller = MakeController({});
    auto spot = engine::GameObject::Create("Spot");
    spot->GetTransform().SetWorldPosition({1, 2, 3});
    spot->GetTransform().SetWorldEulerAngles({0, 90, 0});
    controller.levelCompletedFXPosition = &spot->GetTransform();
    controller.levelCompletedFX = "Fx/Burst";
    runner.RunFrames(1);

    auto* fx = controller.ShowLevelCompletedFX();
    ASSERT_NE(fx, nullptr);
    // The raw pointer is of no use once the effect has removed itself, so its lifetime is followed
    // through a weak one.
    std::weak_ptr<engine::GameObject> weak = engine::WeakFrom(*fx);
    const glm::vec3 at = fx->GetTransform().WorldPosition();
    EXPECT_NEAR(glm::distance(at, glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    const glm::quat rotation = fx->GetTransform().WorldRotation();
    // The spot is turned by 90 degrees, the effect must not be. A quaternion and its negative are
    // the same rotation, hence the absolute value of w, which is 1 for no rotation.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-5f);
    runner.RunFrames(5);
    EXPECT_FALSE(weak.expired() || weak.lock()->IsDestroyed());

    ASSERT_TRUE(runner.RunUntil([&] { return weak.expired() || weak.lock()->IsDestroyed(); }, 100));
}

// No template set is a valid choice and returns null. A path that leads to no resource throws
// instead, so callers see a wrong name and not a silent gap.
TEST_F(LevelCompletedFxTest, NoTemplateShowsNothingAndAMissingTemplateFailsLoudly) {
    auto& controller = MakeController({});
    EXPECT_EQ(controller.ShowLevelCompletedFX(), nullptr);
    controller.levelCompletedFX = "Fx/Missing";
    EXPECT_THROW(controller.ShowLevelCompletedFX(), engine::ResourceError);
}

}  // namespace
