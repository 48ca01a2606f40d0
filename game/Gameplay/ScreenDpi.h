#pragma once
// The screen's density as the runner reports it, bound in the container by the app.
namespace game {

/// Dots per inch of the display; 0 when the screen reports none (headless runs).
struct ScreenDpi {
    float dotsPerInch = 0;
};

}  // namespace game
