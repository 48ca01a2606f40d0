#pragma once
// The characters' signals; neither carries data.
namespace game {

/// A character was hit (fired on every hit, also on one that is already awake).
struct CharacterAwakened {};
/// A woken character's time ran out and it fell asleep again.
struct CharacterFallAsleep {};

}  // namespace game
