/*
 * Checks the exact text that the logging haptics device writes for each kind of play request, and
 * the names given to the presets. The first test runs a table of requests, each against a new
 * device and a new log capture, and expects a single info line in return.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/haptics/detail/LogHaptics.h"
#include "tests/support/TestSupport.h"

using engine::HapticPreset;
using engine::LogHaptics;

TEST(LogHaptics, EveryRequestBecomesOneLogLine) {
    struct Case {
        std::function<void(LogHaptics&)> request;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[](LogHaptics& h) { h.PlayPreset(HapticPreset::LightImpact); }, "Haptic preset LightImpact"},
        {[](LogHaptics& h) { h.PlayPreset(HapticPreset::None); }, "Haptic preset None"},
        {[](LogHaptics& h) { h.PlayTransient(0.5f, 0.25f); },
         "Haptic transient: intensity 0.50, sharpness 0.25"},
        {[](LogHaptics& h) { h.PlayContinuous(1.0f, 0.0f, 0.4f); },
         "Haptic continuous: intensity 1.00, sharpness 0.00, 0.40 s"},
        {[](LogHaptics& h) {
             // The length runs to the end of the last point: 0.3 s start plus 0.2 s duration gives
             // 0.50 s.
             h.PlayPattern({{{0.0f, 1.0f, 0.5f}, {0.3f, 0.5f, 0.5f, 0.2f}}, HapticPreset::Success});
         },
         "Haptic pattern: 2 points over 0.50 s (fallback Success)"},
        {[](LogHaptics& h) {
             // Rumble steps have a length of their own, the sum of their durations: 0.1 + 0.2 =
             // 0.30 s, while the empty point list stays at 0.00 s.
             h.PlayPattern({{}, HapticPreset::LightImpact, {{0.1f, 0.2f}, {1.0f}, {0.5f}}});
         },
         "Haptic pattern: 0 points over 0.00 s, 2 rumble steps over 0.30 s (fallback LightImpact)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Captured anew per case, so lines of earlier requests cannot add to the count below.
        testing_support::LogCapture log;
        LogHaptics haptics;
        c.request(haptics);
        const auto lines = log->Texts(engine::LogLevel::Info);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
    }
}

TEST(HapticPreset, NamesFollowTheStoredNumbering) {
    // The position in this array is the number of the preset, so reordering the enum breaks the
    // test.
    const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                           "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(engine::HapticPresetName(static_cast<HapticPreset>(i)), names[i]) << i;
    EXPECT_EQ(engine::HapticPresetName(static_cast<HapticPreset>(42)), "Unknown");
}
