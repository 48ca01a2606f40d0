#pragma once
// Slides a window in from the left and out to the left (or the other way with `invert`).
#include "SlideFader.h"

namespace corvela {

/// Horizontal slide over `duration` seconds of scaled time, by `delta` canvas units.
class RightLeftFader final : public detail::SlideFader {
public:
    RightLeftFader() : SlideFader(0) {}
};

}  // namespace corvela
