/*
 * Holds the stock effects as plain descriptions built in code, a fresh copy for each call.
 * ByName() picks one by exact name, and ParticleSystemComponent turns the result into JSON so that
 * authored overrides can be merged over it. Times and lifetimes are in seconds, while curve keys
 * run from 0 at birth to 1 at death. The fixed seeds make an effect draw the same random sequence
 * each time it is built.
 */
#include "engine/fx/detail/ParticlePresets.h"

namespace engine {

using Desc = ParticleSystemDesc;

// Colours stay off pure white and pure black: the look is soft and toy-like.

Desc ParticlePresets::SleepingZ() {
    Desc d;
    d.name = "SleepingZ";
    d.duration = 3.0f;
    d.looping = true;
    // At 0.9 particles per second and at most 3.2 seconds of life, about three are alive at once,
    // well below the cap of 8.
    d.rateOverTime = 0.9f;
    d.startLifetime = {2.6f, 3.2f};
    d.startSpeed = {0.25f, 0.35f};
    d.startSize = {0.16f, 0.24f};
    d.startColour.min = {0.82f, 0.88f, 0.98f, 1.0f};
    d.startColour.max = {0.93f, 0.95f, 0.99f, 1.0f};
    d.startRotation = {-15.0f, 15.0f};
    d.angularVelocity = {-12.0f, 12.0f};
    d.shape.kind = Desc::ShapeKind::Cone;
    d.shape.radius = 0.05f;
    d.shape.angle = 12.0f;
    d.shape.direction = {0.0f, 1.0f, 0.0f};
    d.constantVelocity = {0.06f, 0.0f, 0.0f};
    // Grows quickly, then slowly: a quarter into its life a particle is at 0.8 of its start size,
    // halfway between the first two keys.
    d.sizeOverLife = {{0.0f, 0.6f}, {0.5f, 1.0f}, {1.0f, 1.15f}};
    d.alphaOverLife = {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
    d.maxParticles = 8;
    // Letters already released stay on their own path when the emitter moves or turns.
    d.worldSpace = true;
    d.sprite = SpriteKind::LetterZ;
    d.seed = 3;
    return d;
}

Desc ParticlePresets::HitStars() {
    Desc d;
    d.name = "HitStars";
    d.duration = 0.3f;
    d.looping = false;
    // With no rate emission, the burst at time zero is the whole effect; its last star is gone
    // after at most 0.6 seconds.
    d.rateOverTime = 0.0f;
    d.bursts = {{0.0f, 14}};
    d.startLifetime = {0.35f, 0.6f};
    d.startSpeed = {2.5f, 4.5f};
    d.startSize = {0.12f, 0.22f};
    d.startColour.min = {1.0f, 0.93f, 0.4f, 1.0f};
    d.startColour.max = {1.0f, 0.72f, 0.25f, 1.0f};
    d.startRotation = {0.0f, 360.0f};
    d.angularVelocity = {-180.0f, 180.0f};
    d.shape.kind = Desc::ShapeKind::Sphere;
    d.shape.radius = 0.1f;
    d.gravityModifier = 0.4f;
    d.drag = 2.0f;
    d.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    d.alphaOverLife = {{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}};
    d.maxParticles = 40;
    d.sprite = SpriteKind::Star;
    d.seed = 5;
    return d;
}

Desc ParticlePresets::LevelConfetti() {
    Desc d;
    d.name = "LevelConfetti";
    d.duration = 1.2f;
    d.looping = false;
    d.rateOverTime = 40.0f;
    // The burst of 60 plus 40 per second over 1.2 seconds gives about 108 pieces, so the cap of
    // 300 is not reached in one play.
    d.bursts = {{0.0f, 60}};
    d.startLifetime = {2.5f, 3.5f};
    d.startSpeed = {5.0f, 8.0f};
    d.startSize = {0.08f, 0.14f};
    // A palette that is not empty replaces the min and max colours: each piece takes one entry
    // unblended.
    d.startColour.palette = {
        {0.95f, 0.36f, 0.36f, 1.0f},  // coral
        {0.98f, 0.82f, 0.3f, 1.0f},   // sunflower
        {0.36f, 0.66f, 0.95f, 1.0f},  // sky
        {0.45f, 0.85f, 0.62f, 1.0f},  // mint
        {0.7f, 0.5f, 0.92f, 1.0f},    // lilac
    };
    d.startRotation = {0.0f, 360.0f};
    d.angularVelocity = {-360.0f, 360.0f};
    d.shape.kind = Desc::ShapeKind::Cone;
    d.shape.radius = 1.5f;
    d.shape.angle = 35.0f;
    d.shape.direction = {0.0f, 1.0f, 0.0f};
    d.gravityModifier = 0.6f;
    d.drag = 1.2f;
    d.alphaOverLife = {{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
    d.maxParticles = 300;
    d.sprite = SpriteKind::Confetti;
    d.seed = 7;

    // The sparkles are a child system, so they share the confetti's transform and gravity and
    // start with it, but keep their own clock, cap and curves.
    Desc sparkles;
    sparkles.name = "LevelConfettiSparkles";
    sparkles.duration = 0.5f;
    sparkles.looping = false;
    sparkles.rateOverTime = 0.0f;
    sparkles.bursts = {{0.0f, 20}};
    sparkles.startLifetime = {0.6f, 1.0f};
    sparkles.startSpeed = {2.0f, 4.0f};
    sparkles.startSize = {0.1f, 0.18f};
    sparkles.startColour.min = {1.0f, 0.96f, 0.7f, 1.0f};
    sparkles.startColour.max = {1.0f, 0.86f, 0.45f, 1.0f};
    sparkles.shape.kind = Desc::ShapeKind::Sphere;
    sparkles.shape.radius = 0.5f;
    sparkles.drag = 1.5f;
    sparkles.sizeOverLife = {{0.0f, 0.4f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
    sparkles.maxParticles = 40;
    sparkles.sprite = SpriteKind::SoftCircle;
    sparkles.seed = 11;
    d.children.push_back(std::move(sparkles));
    return d;
}

const std::vector<std::string>& ParticlePresets::Names() {
    static const std::vector<std::string> names{"SleepingZ", "HitStars", "LevelConfetti"};
    return names;
}

// A new preset needs a branch here and an entry in Names(); the error text in
// ParticleSystemComponent.cpp also lists the names.
std::optional<Desc> ParticlePresets::ByName(std::string_view name) {
    if (name == "SleepingZ") return SleepingZ();
    if (name == "HitStars") return HitStars();
    if (name == "LevelConfetti") return LevelConfetti();
    return std::nullopt;
}

}  // namespace engine
