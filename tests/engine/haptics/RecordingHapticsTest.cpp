/*
 * Makes one request of each kind through the haptics interface and reads them back from the
 * recorder, which keeps them in call order with their arguments until it is cleared.
 */
#include <gtest/gtest.h>

#include "engine/haptics/RecordingHaptics.h"

using engine::HapticPreset;
using engine::RecordingHaptics;
using Kind = engine::RecordingHaptics::Kind;

TEST(RecordingHaptics, KeepsRequestsAsMadeInOrder) {
    RecordingHaptics haptics;
    engine::IHaptics& device = haptics;
    device.PlayPreset(HapticPreset::Warning);
    device.PlayTransient(0.3f, 0.9f);
    device.PlayContinuous(0.6f, 0.2f, 1.5f);
    device.PlayPattern({{{0.1f, 0.7f, 0.4f, 0.05f}}, HapticPreset::SoftImpact});
    device.Stop();

    const auto& r = haptics.Requests();
    // A stop is recorded as a request too, which makes five entries.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].kind, Kind::Preset);
    EXPECT_EQ(r[0].preset, HapticPreset::Warning);
    EXPECT_EQ(r[1].kind, Kind::Transient);
    // Exact comparison is right here: the recorder must keep the numbers as given, with no
    // clamping or scaling.
    EXPECT_EQ(r[1].intensity, 0.3f);
    EXPECT_EQ(r[1].sharpness, 0.9f);
    EXPECT_EQ(r[2].kind, Kind::Continuous);
    EXPECT_EQ(r[2].duration, 1.5f);
    EXPECT_EQ(r[3].kind, Kind::Pattern);
    ASSERT_EQ(r[3].pattern.points.size(), 1u);
    EXPECT_EQ(r[3].pattern.points[0].duration, 0.05f);
    EXPECT_EQ(r[3].pattern.fallback, HapticPreset::SoftImpact);
    EXPECT_EQ(r[4].kind, Kind::Stop);

    haptics.Clear();
    EXPECT_TRUE(haptics.Requests().empty());
}
