#include "engine/camera/NoiseSettings.h"

namespace engine {

NoiseSettings NoiseSettings::Shake6D() {
    // Two layers per axis: a slow sway and a faster jitter at a quarter of its size.
    NoiseSettings n;
    n.position = {
        {{0.8f, 0.05f}, {0.9f, 0.05f}, {0.7f, 0.03f}},
        {{3.1f, 0.012f}, {2.7f, 0.012f}, {3.4f, 0.008f}},
    };
    n.orientation = {
        {{0.6f, 0.8f}, {0.5f, 0.8f}, {0.7f, 0.4f}},
        {{2.9f, 0.2f}, {3.3f, 0.2f}, {2.5f, 0.1f}},
    };
    return n;
}

}  // namespace engine
