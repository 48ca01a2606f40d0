#pragma once
// The application's scene names.

namespace game {

struct Scenes {
    static constexpr const char* Splash = "Splash";
    static constexpr const char* Loader = "Loader";
    static constexpr const char* Game = "Game";
    static constexpr const char* Menu = "Menu";
    static constexpr const char* PhysicsSimulation = "PhysicsSimulation";
};

/// Fired when the game scene has been loaded and activated.
struct GameSceneLoaded {};

}  // namespace game
