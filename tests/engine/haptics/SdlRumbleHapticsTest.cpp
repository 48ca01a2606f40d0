/*
 * Runs the SDL rumble device against a virtual game controller and checks the motor values that
 * SDL passes on, or the log lines written when no controller can take the request. The virtual pad
 * stores each rumble call, so a test can compare it with the segments that the rumble functions
 * produce. The pad has to be attached before the haptics object is made in tests that expect a
 * controller. The play calls reach the motors at once, while later steps need Update to move time
 * on.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/haptics/detail/Rumble.h"
#include "engine/haptics/detail/SdlRumbleHaptics.h"
#include "tests/support/TestSupport.h"

using engine::HapticPreset;
using engine::SdlRumbleHaptics;

namespace {

struct Motors {
    Uint16 low;
    Uint16 high;
};

Uint16 Motor(float level) {
    return static_cast<Uint16>(std::lround(level * 65535.0f));
}

// A virtual game controller whose rumble calls land in `rumbles`; SDL treats it like a real pad.
class VirtualController {
public:
    VirtualController() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Drowsel test pad";
        // SDL hands this pointer back to the rumble callback, so the object must stay at the same
        // address while it is attached.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualController*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        // The result is negative on failure, which Attached reports and Detach skips.
        index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() { Detach(); }
    void Detach() {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        // Cleared so that the destructor does nothing after a test has already detached the pad.
        index = -1;
    }
    bool Attached() const { return index >= 0; }

    std::vector<Motors> rumbles;

private:
    int index = -1;
};

class SdlRumbleHapticsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // A connected pad could be picked in place of the virtual one, and would make the test
        // without a controller meaningless.
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller is connected";
    }
    // Pads and haptics objects are locals of the test bodies, so they are gone before the
    // subsystem is shut down here.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    testing_support::LogCapture log;
};

}  // namespace

TEST_F(SdlRumbleHapticsTest, WithoutAControllerRequestsAreLogged) {
    SdlRumbleHaptics haptics;
    EXPECT_FALSE(haptics.HasController());
    haptics.PlayPreset(HapticPreset::LightImpact);
    haptics.PlayContinuous(0.5f, 0.5f, 0.25f);
    haptics.Update(0.1f);
    haptics.Stop();
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "Haptic preset LightImpact"));
    EXPECT_TRUE(
        log->Has(engine::LogLevel::Info, "Haptic continuous: intensity 0.50, sharpness 0.50, 0.25 s"));
}

TEST_F(SdlRumbleHapticsTest, RequestsRumbleTheController) {
    VirtualController pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    SdlRumbleHaptics haptics;
    ASSERT_TRUE(haptics.HasController());
    EXPECT_EQ(haptics.ControllerName(), "Drowsel test pad");

    haptics.PlayPreset(HapticPreset::HeavyImpact);
    // No Update has run yet, so the one call seen is the first segment of the preset, sent by
    // PlayPreset itself.
    const auto heavy = engine::detail::PresetSegments(HapticPreset::HeavyImpact)[0];
    ASSERT_EQ(pad.rumbles.size(), 1u);
    EXPECT_EQ(pad.rumbles[0].low, Motor(heavy.low));
    EXPECT_EQ(pad.rumbles[0].high, Motor(heavy.high));

    haptics.PlayTransient(1.0f, 1.0f);
    ASSERT_EQ(pad.rumbles.size(), 2u);
    EXPECT_GT(pad.rumbles[1].high, pad.rumbles[1].low);  // a crisp tap leans on the light motor

    haptics.PlayContinuous(2.0f, 0.0f, 0.5f);  // intensity beyond 1 is full strength
    ASSERT_EQ(pad.rumbles.size(), 3u);
    EXPECT_EQ(pad.rumbles[2].low, 65535);
    EXPECT_FALSE(log->Contains("Haptic preset"));  // nothing fell back to the log
}

TEST_F(SdlRumbleHapticsTest, PatternsPlayOverFramesAndStopTurnsMotorsOff) {
    VirtualController pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    SdlRumbleHaptics haptics;
    haptics.PlayPreset(HapticPreset::Failure);  // three taps
    // 30 frames make half a second, enough for the three taps and the final switch-off.
    for (int frame = 0; frame < 30; ++frame) haptics.Update(1.0f / 60.0f);
    int taps = 0;
    for (const Motors& m : pad.rumbles)
        if (m.low > 0) ++taps;
    EXPECT_EQ(taps, 3);
    ASSERT_FALSE(pad.rumbles.empty());
    EXPECT_EQ(pad.rumbles.back().low, 0);

    haptics.PlayContinuous(0.8f, 0.5f, 5.0f);
    // The request had 5 s to run, so the zeros below come from Stop and not from its natural end.
    haptics.Stop();
    EXPECT_EQ(pad.rumbles.back().low, 0);
    EXPECT_EQ(pad.rumbles.back().high, 0);
}

TEST_F(SdlRumbleHapticsTest, RumbleWaveformDrivesTheMotorsDirectly) {
    VirtualController pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    SdlRumbleHaptics haptics;
    engine::HapticPattern pattern;
    // Two steps of 0.1 s, first the low motor at full, then the high motor at half. With the
    // switch-off that makes three calls, well inside the 20 frames (about 0.33 s) played below.
    pattern.rumble = {{0.1f, 0.1f}, {1.0f, 0.0f}, {0.0f, 0.5f}};
    haptics.PlayPattern(pattern);
    for (int frame = 0; frame < 20; ++frame) haptics.Update(1.0f / 60.0f);
    ASSERT_EQ(pad.rumbles.size(), 3u);
    EXPECT_EQ(pad.rumbles[0].low, 65535);
    EXPECT_EQ(pad.rumbles[0].high, 0);
    EXPECT_EQ(pad.rumbles[1].low, 0);
    EXPECT_EQ(pad.rumbles[1].high, Motor(0.5f));
    EXPECT_EQ(pad.rumbles[2].high, 0);
}

TEST_F(SdlRumbleHapticsTest, FallsBackToTheLogWhenTheControllerGoesAway) {
    VirtualController pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    SdlRumbleHaptics haptics;
    ASSERT_TRUE(haptics.HasController());
    // The pad goes away without an Update in between, so the next request has to find out by
    // itself that the controller is gone.
    pad.Detach();
    haptics.PlayPreset(HapticPreset::Success);
    EXPECT_TRUE(log->Has(engine::LogLevel::Info, "Haptic preset Success"));
    EXPECT_EQ(haptics.ControllerName(), "");
}
