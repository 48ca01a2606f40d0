/*
 * Produces position and orientation shake by summing the waves of a noise profile at an
 * accumulated time. Advance moves that time and recomputes both offsets, and every channel and
 * axis derives its own seed from the object's, so a seed and a sequence of steps repeat the same
 * motion.
 */
#include "engine/camera/MultiChannelPerlin.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/camera/detail/Perlin.h"

namespace engine {

MultiChannelPerlin::MultiChannelPerlin(std::uint32_t seed) : seed(seed) {}

void MultiChannelPerlin::SetProfile(std::shared_ptr<const NoiseSettings> value) {
    profile = std::move(value);
    // Offsets match the new profile at once, without waiting for the next Advance.
    Evaluate();
}

void MultiChannelPerlin::Advance(float dt) {
    // The gain scales each step, not the total, so changing it alters the speed without a jump in
    // the noise.
    if (dt > 0.0f && std::isfinite(dt))
        noiseTime += static_cast<double>(dt) * static_cast<double>(frequencyGain);
    Evaluate();
}

namespace {

float Sample(const NoiseSettings::Wave& wave, double time, std::uint32_t seed) {
    if (wave.amplitude == 0.0f) return 0.0f;
    const double phase = time * static_cast<double>(wave.frequency);
    // Each channel starts at its own place in the noise field, chosen by the seed.
    const double start = static_cast<double>(detail::HashMix(seed, 0x51ed) % 1000u) + 0.37;
    // Phase counts whole turns: frequency 2 for 0.5 s completes one cycle.
    if (wave.constant)
        return wave.amplitude * static_cast<float>(std::cos(glm::two_pi<double>() * phase + start));
    return wave.amplitude * detail::Perlin1D(phase + start, seed);
}

glm::vec3 Sum(const std::vector<NoiseSettings::Channel>& channels, double time, std::uint32_t seed,
              std::uint32_t salt) {
    glm::vec3 total{0.0f};
    std::uint32_t index = 0;
    for (const auto& c : channels) {
        // The salt differs between position and orientation, so their channels with the same index
        // get different seeds.
        const std::uint32_t s = detail::HashMix(seed, salt + index++ * 3u);
        total.x += Sample(c.x, time, detail::HashMix(s, 1));
        total.y += Sample(c.y, time, detail::HashMix(s, 2));
        total.z += Sample(c.z, time, detail::HashMix(s, 3));
    }
    return total;
}

}  // namespace

void MultiChannelPerlin::Evaluate() {
    // Clears the offsets so that no old shake lingers; noise time still runs on in Advance.
    if (!profile || amplitudeGain == 0.0f) {
        positionOffset = orientationOffset = glm::vec3(0.0f);
        return;
    }
    positionOffset = Sum(profile->position, noiseTime, seed, 0x1000u) * amplitudeGain;
    orientationOffset = Sum(profile->orientation, noiseTime, seed, 0x2000u) * amplitudeGain;
}

}  // namespace engine
