/*
 * Checks how camera shakes are read from JSON assets, first from files the tests write into a
 * temporary directory and then from the packaged ones. A shake may name a noise asset, hold the
 * noise inline or have none, and a bad asset must raise an error that tells which file and key are
 * wrong. The last test takes the path the game uses, where the cameras controller loads its listed
 * shakes on being activated.
 */
#include "game/Gameplay/detail/CameraShake.h"

#include <fstream>

#include "tests/game/Gameplay/CameraTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class CameraShakeAssets : public ::testing::Test {
protected:
    // Takes the path as the loader does, without the extension, and creates the folders in
    // between. The stream is a temporary, so the file is flushed and closed before the function
    // returns.
    void Write(const std::string& path, const std::string& json) {
        const auto file = content.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    testing_support::TempDir content;
    // Declared after the directory because it is initialised from that directory's path.
    engine::Resources resources{content.Path()};
};

TEST_F(CameraShakeAssets, AShakeReadsItsNoiseFromTheAssetItNames) {
    Write("Settings/CameraNoise/Strong",
          R"({"_": "note", "amplitudeGain": 1.5, "frequencyGain": 4, "shakeNoise": "Shake6D"})");
    Write("Settings/CameraShake/Heavy",
          R"({"type": 1, "noise": "Settings/CameraNoise/Strong", "transitionTime": 0.6})");
    const auto shake = game::LoadCameraShake(resources, "Settings/CameraShake/Heavy");
    EXPECT_EQ(shake.type, game::CameraShakeType::Heavy);
    ASSERT_NE(shake.noise, nullptr);
    EXPECT_FLOAT_EQ(shake.noise->amplitudeGain, 1.5f);
    EXPECT_FLOAT_EQ(shake.noise->frequencyGain, 4.0f);
    ASSERT_NE(shake.noise->shakeNoise, nullptr);
    // Compares the settings by value, not by pointer.
    EXPECT_EQ(*shake.noise->shakeNoise, engine::NoiseSettings::Shake6D());
    EXPECT_FLOAT_EQ(shake.transitionTime, 0.6f);
    EXPECT_FLOAT_EQ(shake.duration, 0.5f);  // the default
}

TEST_F(CameraShakeAssets, InlineAndAbsentNoise) {
    // Two kinds of nothing: "None" gives a noise that has gains but no profile, while null gives
    // no noise at all.
    Write("A", R"({"type": 0, "noise": {"amplitudeGain": 0.5, "shakeNoise": "None"}})");
    Write("B", R"({"type": 0, "noise": null})");
    const auto a = game::LoadCameraShake(resources, "A");
    ASSERT_NE(a.noise, nullptr);
    EXPECT_FLOAT_EQ(a.noise->amplitudeGain, 0.5f);
    EXPECT_EQ(a.noise->shakeNoise, nullptr);
    EXPECT_EQ(game::LoadCameraShake(resources, "B").noise, nullptr);
}

TEST_F(CameraShakeAssets, BadAssetsNameTheFileAndTheKey) {
    struct Case {
        const char* json;
        // The asset to be blamed, which need not be the one loaded: a missing noise file is
        // reported under its own path. The key path is empty when the error belongs to no single
        // key, as with the missing file or the negative duration.
        const char* source;
        const char* jsonPath;
    };
    const Case cases[] = {
        {R"({"type": 0, "noise": "Settings/CameraNoise/Nowhere"})", "Settings/CameraNoise/Nowhere", ""},
        {R"({"type": 0, "noise": {"shakeNoise": "Wobble"}})", "Bad", "/noise/shakeNoise"},
        {R"({"type": 0, "noise": {"amplitude": 1}})", "Bad", "/noise/amplitude"},
        {R"({"type": 0, "strength": 2})", "Bad", "/strength"},
        {R"({"type": 0, "duration": -1})", "Bad", ""},
    };
    for (const auto& c : cases) {
        Write("Bad", c.json);
        // Each case rewrites the same file, so a cached copy from the case before must not be
        // served again.
        resources.ClearCache();
        try {
            game::LoadCameraShake(resources, "Bad");
            // Reached only when the load did not throw, which would otherwise let a bad asset pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.Source(), c.source) << c.json;
            EXPECT_EQ(e.JsonPath(), c.jsonPath) << c.json;
        }
    }
}

TEST(PackagedCameraShakes, EveryPackagedShakeLoadsWithItsNoise) {
    engine::Resources resources(testing_support::ResourcesDir());
    for (const auto& [path, type] : {std::pair{"Settings/CameraShake/Light", game::CameraShakeType::Light},
                                     std::pair{"Settings/CameraShake/Heavy", game::CameraShakeType::Heavy}}) {
        const auto shake = game::LoadCameraShake(resources, path);
        EXPECT_EQ(shake.type, type) << path;
        ASSERT_NE(shake.noise, nullptr) << path;
        EXPECT_NE(shake.noise->shakeNoise, nullptr) << path;
        // With a gain of zero the shake would load correctly and still not move the camera.
        EXPECT_GT(shake.noise->amplitudeGain, 0.0f) << path;
    }
}

class ControllerShakeAssets : public gameplay_tests::CamerasFixture {};

TEST_F(ControllerShakeAssets, TheControllerLoadsItsShakesWhenItAwakes) {
    container.BindInstance(std::make_shared<engine::Resources>(testing_support::ResourcesDir()));
    auto object = engine::GameObject::Create("GameCameras");
    // Inactive until the asset list is filled and the resources are injected, because the loading
    // happens on activation.
    object->SetActive(false);
    auto& controller = object->AddComponent<game::GameCamerasController>();
    controller.shakeAssets = {"Settings/CameraShake/Light", "Settings/CameraShake/Heavy"};
    container.Inject(controller);
    object->SetActive(true);
    // Stops the test before index 1 is read from a shorter list; the shakes are expected in the
    // order of the asset list.
    ASSERT_EQ(controller.shakes.size(), 2u);
    EXPECT_EQ(controller.shakes[1].type, game::CameraShakeType::Heavy);
}

}  // namespace
