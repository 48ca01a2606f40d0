#pragma once
// What runners hand to the input sink: the window's plain input events (pointer, touch and key).
#include <functional>

#include "engine/window/InputEvent.h"

namespace engine {

/// A pointer, touch or key event of the window, positions in drawable pixels (origin top left).
using WindowEvent = InputEvent;

/// Receives the window's pointer, touch and key events in the Input phase order they arrived; main thread.
using InputSink = std::function<void(const WindowEvent&)>;

}  // namespace engine
