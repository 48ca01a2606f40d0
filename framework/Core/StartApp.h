#pragma once
// The start-up signal: its sequence takes the application from launch to the first level screen.

namespace corvela {

struct StartApp {};

}  // namespace corvela
