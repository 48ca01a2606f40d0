#pragma once
// The screen rectangle a camera renders into, in pixels.
namespace engine {

/// Pixel rectangle; screen coordinates start at the bottom-left corner of the screen with y going up.
struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1080.0f;
    float height = 1920.0f;
};

}  // namespace engine
