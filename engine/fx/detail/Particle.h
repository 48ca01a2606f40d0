#pragma once
// One live particle as the renderer draws it (a camera-facing billboard).
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// The picture a billboard particle shows.
enum class SpriteKind {
    SoftCircle,  ///< a round dot with soft edges ("SoftCircle")
    Star,        ///< a five-pointed star ("Star")
    Confetti,    ///< a small paper rectangle ("Confetti")
    LetterZ,     ///< the letter Z of a sleeper ("Z")
};

/// Content name of `kind`: "SoftCircle", "Star", "Confetti" or "Z".
std::string_view SpriteKindName(SpriteKind kind);
/// The kind named `name`, or nothing for an unknown name.
std::optional<SpriteKind> SpriteKindFromName(std::string_view name);

/// Renderer-facing state of one particle; positions are in world space whatever the simulation space.
struct Particle {
    glm::vec3 position{0.0f};  ///< world units
    float size = 1.0f;         ///< world units across
    glm::vec4 colour{1.0f};    ///< linear RGBA, alpha 0..1
    float rotation = 0.0f;     ///< degrees about the view axis
    SpriteKind sprite = SpriteKind::SoftCircle;
    float age = 0.0f;       ///< seconds since emission
    float lifetime = 1.0f;  ///< seconds it lives in total
};

}  // namespace engine
