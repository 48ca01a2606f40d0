#pragma once
// The edges of a screen that the device covers (a notch, rounded corners, a home indicator): what lies
// inside them is the safe area, where controls and text stay visible and reachable.
namespace engine {

/// Widths of the covered screen edges, pixels.
struct ScreenInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    bool operator==(const ScreenInsets&) const = default;
};

}  // namespace engine
