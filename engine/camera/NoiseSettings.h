#pragma once
// A noise profile for camera shake: layered Perlin (or steady wave) channels per axis, for position and
// for orientation. Amplitudes are world units (position) and degrees (orientation); frequencies in Hz.
#include <vector>

namespace engine {

/// The shape of a camera shake; a MultiChannelPerlin scales it by its gains.
struct NoiseSettings {
    /// One wave on one axis.
    struct Wave {
        float frequency = 0.0f;  ///< cycles per second
        float amplitude = 0.0f;  ///< peak offset
        bool constant = false;   ///< a steady cosine wave instead of Perlin noise
        bool operator==(const Wave&) const = default;
    };
    /// One layer: a wave per axis (x, y, z; for orientation: pitch, yaw, roll).
    struct Channel {
        Wave x, y, z;
        bool operator==(const Channel&) const = default;
    };

    std::vector<Channel> position;     ///< camera-local offset layers, summed
    std::vector<Channel> orientation;  ///< Euler offset layers (degrees), summed

    /// A general-purpose handheld-style shake in all six directions.
    static NoiseSettings Shake6D();

    bool operator==(const NoiseSettings&) const = default;
};

}  // namespace engine
