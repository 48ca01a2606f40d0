#pragma once
// A character's progress record; bound per request, requested by no component of this game.
namespace game {

/// Empty: the progress display reads characters directly.
class CharacterProgress {};

}  // namespace game
