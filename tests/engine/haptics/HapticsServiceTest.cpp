/*
 * Drives a haptics service through headless frames of a real engine and checks what reaches the
 * device behind it. The fixture hands the service a device that wraps a recorder and keeps a plain
 * pointer to it, so a test can act through the service and then look at the device directly. That
 * pointer is good only while the service lives. One test installs the service without a device to
 * see which one it picks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/haptics/HapticsService.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/haptics/detail/LogHaptics.h"
#include "tests/support/TestSupport.h"

using engine::HapticPreset;
using engine::HapticsService;

namespace {

// Records requests and, for every per-frame update, its seconds and the frame phase it came in.
class TickingHaptics final : public engine::IHaptics {
public:
    explicit TickingHaptics(engine::Engine& engine) : engine(engine) {}
    void PlayPreset(HapticPreset preset) override { recorder.PlayPreset(preset); }
    void PlayTransient(float intensity, float sharpness) override {
        recorder.PlayTransient(intensity, sharpness);
    }
    void PlayContinuous(float intensity, float sharpness, float duration) override {
        recorder.PlayContinuous(intensity, sharpness, duration);
    }
    void PlayPattern(const engine::HapticPattern& pattern) override { recorder.PlayPattern(pattern); }
    // Counted apart from the recorder, so a stop does not show up among the recorded requests.
    void Stop() override { ++*stops; }
    void Update(float seconds) override {
        updates.push_back(seconds);
        phases.push_back(engine::LoopPhaseName(engine.CurrentPhase()));
    }

    engine::Engine& engine;
    engine::RecordingHaptics recorder;
    std::vector<float> updates;
    std::vector<std::string> phases;
    // Shared, so that a test can hold on to the count after the device has been destroyed.
    std::shared_ptr<int> stops = std::make_shared<int>(0);
};

class HapticsServiceTest : public testing::Test {
protected:
    HapticsServiceTest() {
        auto owned = std::make_unique<TickingHaptics>(engine);
        device = owned.get();
        service = HapticsService::Install(engine, {.haptics = std::move(owned)});
    }

    // Members are destroyed in reverse order, so the service goes before the runner, the engine
    // and the log capture it was set up with.
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, 0.125};
    TickingHaptics* device = nullptr;
    std::unique_ptr<HapticsService> service;
};

}  // namespace

TEST_F(HapticsServiceTest, UpdatesTheDeviceOnUnscaledTimeAtTheStartOfEveryFrame) {
    engine.GetTime().SetTimeScale(0.0f);  // patterns play out in real time even in a paused game
    runner.RunFrames(3);
    // 0.125 is exact in binary floating point, so the frame times can be compared without a
    // tolerance.
    EXPECT_EQ(device->updates, (std::vector<float>{0.125f, 0.125f, 0.125f}));
    EXPECT_EQ(device->phases, std::vector<std::string>(3, "Input"));
}

TEST_F(HapticsServiceTest, HandsRequestsToItsDeviceAndStopsItWhenGone) {
    ASSERT_EQ(HapticsService::Of(engine), service.get());
    HapticsService::Require(engine, "the test").Haptics().PlayPreset(HapticPreset::HeavyImpact);
    ASSERT_EQ(device->recorder.Requests().size(), 1u);
    EXPECT_EQ(device->recorder.Requests()[0].preset, HapticPreset::HeavyImpact);

    EXPECT_THROW(HapticsService::Install(engine), std::logic_error);
    // Copy the counter before the reset, because `device` must not be touched once the service is
    // gone.
    auto stops = device->stops;
    service.reset();
    EXPECT_EQ(*stops, 1);  // a rumble must not outlive the game
    EXPECT_EQ(HapticsService::Of(engine), nullptr);
    EXPECT_THROW(HapticsService::Require(engine, "the test"), std::logic_error);
    runner.Step();  // its callback is gone with it
}

TEST_F(HapticsServiceTest, TheLogIsTheDefaultDevice) {
    // A second engine is needed here, as the fixture's own already has a service and another
    // install on it would throw.
    engine::Engine headless;
    auto logged = HapticsService::Install(headless);
    EXPECT_NE(dynamic_cast<engine::LogHaptics*>(&logged->Haptics()), nullptr);
    logged->Haptics().PlayPreset(HapticPreset::Success);
    EXPECT_FALSE(log->Texts(engine::LogLevel::Info).empty());
}
