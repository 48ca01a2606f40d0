#include "game/Gameplay/detail/CharacterCanvasController.h"

#include "tests/game/Gameplay/CameraTestSupport.h"

namespace {

using game::CameraType;

class CharacterCanvasControllerTest : public gameplay_tests::CamerasFixture {
protected:
    /// How far the canvas's forward axis is from pointing at `point`, in radians.
    static float AngleTo(engine::Transform& canvas, glm::vec3 point) {
        const glm::vec3 to = glm::normalize(point - canvas.WorldPosition());
        return std::acos(std::clamp(glm::dot(canvas.Forward(), to), -1.0f, 1.0f));
    }
};

TEST_F(CharacterCanvasControllerTest, TheCanvasKeepsTurningToTheCurrentCameraWhereverItLooksFrom) {
    auto& home = MakeCamera(CameraType::Home, "Home", true, {0, 6, -6});
    auto& game = MakeCamera(CameraType::Game, "Game", true, {5, 2, 0});
    auto& controller = MakeController({&home, &game});
    auto& canvas = Make<game::CharacterCanvasController>("Canvas");
    canvas.GetTransform().SetWorldPosition({0, 1, 4});
    controller.SwitchCameraTo(CameraType::Home);
    canvas.Init();
    canvas.Init();  // a second call starts no second loop
    EXPECT_LT(AngleTo(canvas.GetTransform(), {0, 6, -6}), 1e-3f);

    controller.SwitchCameraTo(CameraType::Game);
    runner.RunFrames(2);
    EXPECT_LT(AngleTo(canvas.GetTransform(), {5, 2, 0}), 1e-3f);

    // A following camera is where its target leads it, not where its object was placed.
    auto target = engine::GameObject::Create("Target");
    target->GetTransform().SetWorldPosition({-2, 0, 2});
    game.LookAt(&target->GetTransform());
    const glm::vec3 view = glm::vec3(-2, 0, 2) + game.Camera()->followOffset;
    runner.RunFrames(2);
    EXPECT_LT(AngleTo(canvas.GetTransform(), view), 1e-3f);
}

TEST_F(CharacterCanvasControllerTest, WithoutACurrentCameraTheCanvasKeepsItsRotation) {
    auto& canvas = Make<game::CharacterCanvasController>("Canvas");
    canvas.GetTransform().SetWorldEulerAngles({0, 45, 0});
    const glm::quat before = canvas.GetTransform().WorldRotation();
    canvas.Init();
    runner.RunFrames(3);
    EXPECT_NEAR(std::abs(glm::dot(canvas.GetTransform().WorldRotation(), before)), 1.0f, 1e-5f);

    MakeController({});  // a controller that has switched to nothing yet
    runner.RunFrames(3);
    EXPECT_NEAR(std::abs(glm::dot(canvas.GetTransform().WorldRotation(), before)), 1.0f, 1e-5f);
}

}  // namespace
