#pragma once
// Slides a window in from below and out downwards (or the other way with `invert`).
#include "SlideFader.h"

namespace corvela {

/// Vertical slide over `duration` seconds of scaled time, by `delta` canvas units.
class BottomUpFader final : public detail::SlideFader {
public:
    BottomUpFader() : SlideFader(1) {}
};

}  // namespace corvela
