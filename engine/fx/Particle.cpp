/*
 * Translates sprite kinds to names and back through one table, so both directions agree; the
 * letter sprite is called "Z", not "LetterZ".
 */
#include "engine/fx/detail/Particle.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<SpriteKind, std::string_view>, 4> kSprites{{
    {SpriteKind::SoftCircle, "SoftCircle"},
    {SpriteKind::Star, "Star"},
    {SpriteKind::Confetti, "Confetti"},
    {SpriteKind::LetterZ, "Z"},
}};

}  // namespace

std::string_view SpriteKindName(SpriteKind kind) {
    for (const auto& [k, name] : kSprites) {
        if (k == kind) return name;
    }
    // A kind without a table row gets a drawable default, while an unknown name yields nullopt and
    // leaves the choice to the caller.
    return "SoftCircle";
}

std::optional<SpriteKind> SpriteKindFromName(std::string_view name) {
    for (const auto& [k, n] : kSprites) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace engine
