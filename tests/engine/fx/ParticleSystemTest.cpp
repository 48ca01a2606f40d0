/*
 * Tests the particle simulation by itself, without an engine: a description is built, a system is
 * made from it, started with Play or fed by Emit, and moved on with Simulate. Particle counts,
 * ages, positions and colours are then compared with values worked out by hand. Many tests fix
 * speed, size or lifetime to a constant so that random choice plays no part. The later ones check
 * the emitter shapes and the built-in presets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/fx/detail/ParticlePresets.h"
#include "engine/fx/detail/ParticleSystem.h"

namespace {

using engine::ParticlePresets;
using engine::ParticleSystem;
using Desc = engine::ParticleSystemDesc;

// Steps are powers of two, so simulated time sums are exact.
void Advance(ParticleSystem& system, float seconds, float step) {
    // Steps until the time reached is at least `seconds`, so a length that is no multiple of the
    // step overshoots: 2.75 s in steps of 0.5 takes six steps and ends at 3 s.
    for (float t = 0.0f; t < seconds; t += step) system.Simulate(step);
}

// One cycle gives 30 + 12 = 42 particles. They live 100 s, far longer than any test using this
// runs, so the number alive equals the number emitted.
Desc Bursts(bool looping) {
    Desc d;
    d.name = "bursts";
    d.duration = 1.0f;
    d.looping = looping;
    d.rateOverTime = 0.0f;
    d.bursts = {{0.0f, 30}, {0.5f, 12}};
    d.startLifetime = Desc::Range::Constant(100.0f);
    return d;
}

TEST(ParticleSystem, BurstsEmitExactCountsWhateverTheFrameStep) {
    for (float step : {1.0f / 64.0f, 0.125f, 0.5f, 1.0f, 4.0f}) {
        SCOPED_TRACE(step);
        ParticleSystem once(Bursts(false));
        once.Play();
        Advance(once, 4.0f, step);
        EXPECT_EQ(once.Particles().size(), 42u);
        EXPECT_FALSE(once.IsPlaying());

        ParticleSystem looping(Bursts(true));
        looping.Play();
        // A single step of 4 s would reach a fourth cycle, so that case takes 2.75 s in one go.
        // Steps of 0.5 and 1 overshoot to exactly 3 s, where the burst of the next cycle is not
        // due yet.
        Advance(looping, 2.75f, step == 4.0f ? 2.75f : step);
        EXPECT_EQ(looping.Particles().size(), 3u * 42u);  // cycles starting at 0, 1 and 2 s, each past 0.5 s
    }
}

TEST(ParticleSystem, BurstStepsLandOnTheirTimes) {
    ParticleSystem system(Bursts(false));
    system.Play();
    // Covers [0, 0.25), so the burst at the very start belongs to the first step.
    system.Simulate(0.25f);
    EXPECT_EQ(system.Particles().size(), 30u);
    system.Simulate(0.25f);  // [0.25, 0.5): the 0.5 burst is not due yet
    EXPECT_EQ(system.Particles().size(), 30u);
    // Covers [0.5, 0.75). Afterwards the first burst is 0.75 s old and the second 0.25 s.
    system.Simulate(0.25f);
    EXPECT_EQ(system.Particles().size(), 42u);
    // Bursted particles are aged from their burst time, not from the end of the step.
    for (const auto& p : system.Particles()) EXPECT_TRUE(p.age == 0.75f || p.age == 0.25f) << p.age;
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
    Desc d = Bursts(false);
    // The first burst of 30 fits whole; of the 12 that follow, 5 find room.
    d.maxParticles = 35;
    ParticleSystem system(d);
    system.Play();
    Advance(system, 2.0f, 0.125f);
    EXPECT_EQ(system.Particles().size(), 35u);
}

TEST(ParticleSystem, RateOverTimeEmitsAtItsRateForAnyFrameStep) {
    for (float step : {1.0f / 64.0f, 1.0f / 8.0f, 1.0f}) {
        Desc d;
        d.duration = 2.0f;
        d.looping = false;
        d.rateOverTime = 10.0f;
        d.startLifetime = Desc::Range::Constant(100.0f);
        ParticleSystem system(d);
        system.Play();
        Advance(system, 2.0f, step);
        // 10 per second over 2 s makes 20. One either way is allowed, since a particle due right
        // at the start or the end may fall on either side.
        EXPECT_NEAR(static_cast<double>(system.Particles().size()), 20.0, 1.0) << step;
    }
}

TEST(ParticleSystem, NotAliveOnceEmissionEndedAndLifetimesRanOut) {
    Desc d;
    d.duration = 0.5f;
    d.looping = false;
    d.rateOverTime = 0.0f;
    d.bursts = {{0.0f, 5}};
    d.startLifetime = Desc::Range::Constant(1.0f);
    ParticleSystem system(d);
    EXPECT_FALSE(system.IsAlive());  // created stopped
    system.Play();
    EXPECT_TRUE(system.IsAlive());
    // Past the 0.5 s of emission but short of the 1 s lifetime, so the system has stopped playing
    // and is still alive.
    Advance(system, 0.75f, 0.25f);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    // Brings the particles to exactly 1 s: an age equal to the lifetime already counts as dead.
    system.Simulate(0.25f);  // the burst was at 0 s, the lifetime is 1 s
    EXPECT_FALSE(system.IsAlive());
    EXPECT_TRUE(system.Particles().empty());
}

TEST(ParticleSystem, ChildrenKeepTheParentAliveOnlyWhenAsked) {
    Desc parent;
    parent.duration = 0.25f;
    parent.looping = false;
    parent.rateOverTime = 0.0f;
    parent.bursts = {{0.0f, 3}};
    parent.startLifetime = Desc::Range::Constant(0.5f);
    // Copied before the parent gets its child, so this one has no children of its own.
    Desc child = parent;
    child.startLifetime = Desc::Range::Constant(2.0f);
    parent.children.push_back(child);
    ParticleSystem system(parent);
    system.Play();
    // At 1 s the parent's particles, which lived 0.5 s, are gone, and the child's three have
    // another second left.
    Advance(system, 1.0f, 0.125f);
    EXPECT_FALSE(system.IsAlive(false));
    EXPECT_TRUE(system.IsAlive(true));
    std::vector<engine::Particle> all;
    system.CollectParticles(all);
    EXPECT_EQ(all.size(), 3u);
    // Ends at 2.25 s, beyond the child's lifetime of 2 s.
    Advance(system, 1.25f, 0.125f);
    EXPECT_FALSE(system.IsAlive(true));
}

TEST(ParticleSystem, StopWithAndWithoutClear) {
    Desc d;
    d.rateOverTime = 20.0f;
    d.startLifetime = Desc::Range::Constant(1.0f);
    ParticleSystem system(d);
    system.Play();
    Advance(system, 0.5f, 0.125f);
    const auto live = system.Particles().size();
    ASSERT_GT(live, 0u);
    // Without clearing, emission ends but the live particles age on, which keeps the system alive
    // for now.
    system.Stop();
    system.Simulate(0.125f);
    EXPECT_LE(system.Particles().size(), live);  // no new ones
    EXPECT_TRUE(system.IsAlive());
    // Together with the step above, 1.125 s have passed since the stop, longer than the 1 s
    // lifetime.
    Advance(system, 1.0f, 0.125f);
    EXPECT_FALSE(system.IsAlive());
    // A stopped system can be started again; this gives it new particles for the clearing stop to
    // remove.
    system.Play();
    Advance(system, 0.5f, 0.125f);
    EXPECT_GT(system.Particles().size(), 0u);
    system.Stop(true);
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, StartDelayHoldsEmissionBack) {
    Desc d = Bursts(false);
    d.startDelay = 0.5f;
    ParticleSystem system(d);
    system.Play();
    system.Simulate(0.25f);
    EXPECT_TRUE(system.Particles().empty());
    // Waiting out the delay counts as alive although nothing has been emitted, so an owner that
    // drops dead effects would keep it.
    EXPECT_TRUE(system.IsAlive());
    // Reaches 0.75 s in all, of which 0.25 s lie after the delay. The first burst is out; the one
    // at 0.5 s of effect time is not.
    system.Simulate(0.5f);
    EXPECT_EQ(system.Particles().size(), 30u);
}

TEST(ParticleSystem, SameSeedSameEffectOtherSeedOtherEffect) {
    // Runs one second of the preset and flattens position, size and red into plain floats, which
    // vectors can compare exactly. Particle order counts as well. Steps of 1/60 s are inexact, but
    // that is harmless because the runs being compared take identical steps.
    auto run = [](std::optional<std::uint32_t> seed) {
        ParticleSystem system(ParticlePresets::LevelConfetti(), seed);
        system.SetTransform({1, 2, 3}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
        system.Play();
        for (int i = 0; i < 60; ++i) system.Simulate(1.0f / 60.0f);
        std::vector<engine::Particle> all;
        system.CollectParticles(all);
        std::vector<float> flat;
        for (const auto& p : all)
            flat.insert(flat.end(), {p.position.x, p.position.y, p.position.z, p.size, p.colour.r});
        return flat;
    };
    const auto a = run(std::nullopt);
    EXPECT_FALSE(a.empty());
    // With no seed passed in, two runs must still agree to the last bit.
    EXPECT_EQ(a, run(std::nullopt));
    EXPECT_NE(a, run(99u));
}

TEST(ParticleSystem, SizeAndColourFollowTheirCurvesOverLife) {
    Desc d;
    d.looping = false;
    d.rateOverTime = 0.0f;
    d.startSpeed = Desc::Range::Constant(0.0f);
    d.startSize = Desc::Range::Constant(2.0f);
    // Equal ends leave nothing to random choice, so the products below can be computed.
    d.startColour.min = d.startColour.max = {0.5f, 1.0f, 1.0f, 1.0f};
    d.startLifetime = Desc::Range::Constant(1.0f);
    d.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    d.colourOverLife = {{0.0f, {1.0f, 1.0f, 1.0f}}, {1.0f, {0.0f, 1.0f, 1.0f}}};
    d.alphaOverLife = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    ParticleSystem system(d);
    // Emits at once without Play. The particle has age 0, where the alpha curve starts at 0.
    system.Emit(1);
    ASSERT_EQ(system.Particles().size(), 1u);
    EXPECT_FLOAT_EQ(system.Particles()[0].colour.a, 0.0f);
    system.Simulate(0.25f);
    const auto& p = system.Particles()[0];
    // At a quarter of its life the size factor has fallen from 1 to 0.75, giving 2 × 0.75 = 1.5.
    // Alpha is halfway up its first segment, so 0.5. Red multiplies the start colour by the curve:
    // 0.5 × 0.75.
    EXPECT_FLOAT_EQ(p.size, 1.5f);
    EXPECT_FLOAT_EQ(p.colour.a, 0.5f);
    EXPECT_FLOAT_EQ(p.colour.r, 0.5f * 0.75f);
    EXPECT_FLOAT_EQ(p.colour.g, 1.0f);
}

TEST(ParticleSystem, WorldSpaceParticlesStayLocalSpaceParticlesFollowTheEmitter) {
    for (bool world : {true, false}) {
        Desc d;
        d.rateOverTime = 0.0f;
        d.startSpeed = Desc::Range::Constant(0.0f);
        d.worldSpace = world;
        ParticleSystem system(d);
        // glm::quat takes w first, so this is the identity rotation.
        system.SetTransform({1, 0, 0}, glm::quat(1, 0, 0, 0));
        system.Emit(1);
        // Moves and turns the emitter after the particle is born. The particle sits at the
        // emitter's origin, so the turn does not shift it and the expected x is simply the old or
        // the new position.
        system.SetTransform({5, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        system.Simulate(0.125f);
        EXPECT_NEAR(system.Particles()[0].position.x, world ? 1.0f : 5.0f, 1e-5f) << world;
    }
}

TEST(ParticleSystem, GravityDragAndDriftMoveParticles) {
    Desc d;
    d.rateOverTime = 0.0f;
    d.startSpeed = Desc::Range::Constant(0.0f);
    d.gravityModifier = 1.0f;
    d.constantVelocity = {1.0f, 0.0f, 0.0f};
    ParticleSystem falling(d);
    falling.Emit(1);
    Advance(falling, 1.0f, 1.0f / 64.0f);
    // Free fall covers half of g times t squared, about 4.9 units in 1 s. Adding up velocity in
    // steps of 1/64 s can be off by about 0.08, which the tolerance allows for.
    EXPECT_NEAR(falling.Particles()[0].position.y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(falling.Particles()[0].position.x, 1.0f, 1e-4f);

    // Reuses the description with gravity and drift turned off, so drag alone shapes the path. The
    // lifetime is left at its default, which has to exceed the 4 s simulated here for
    // Particles()[0] to exist.
    d.gravityModifier = 0.0f;
    d.constantVelocity = {0, 0, 0};
    d.startSpeed = Desc::Range::Constant(4.0f);
    d.drag = 3.0f;
    ParticleSystem dragged(d);
    dragged.Emit(1);
    Advance(dragged, 4.0f, 1.0f / 64.0f);
    // Distance under drag approaches speed / drag.
    EXPECT_NEAR(glm::length(dragged.Particles()[0].position), 4.0f / 3.0f, 0.05f);
}

TEST(ParticleSystem, ShapesPlaceAndAimParticles) {
    struct Case {
        Desc::ShapeKind kind;
        const char* name;
    };
    for (const Case& c : {Case{Desc::ShapeKind::Point, "point"}, Case{Desc::ShapeKind::Sphere, "sphere"},
                          Case{Desc::ShapeKind::Cone, "cone"}, Case{Desc::ShapeKind::Box, "box"}}) {
        SCOPED_TRACE(c.name);
        Desc d;
        d.rateOverTime = 0.0f;
        // Has to be at least the 400 emitted below, or the cap would cut the sample short.
        d.maxParticles = 500;
        d.startSpeed = Desc::Range::Constant(1.0f);
        d.shape.kind = c.kind;
        d.shape.radius = 0.5f;
        d.shape.angle = 20.0f;
        d.shape.box = {2.0f, 1.0f, 4.0f};
        d.shape.direction = {0.0f, 0.0f, 1.0f};
        ParticleSystem system(d);
        system.Emit(400);
        system.Simulate(1.0f / 1024.0f);  // one tiny step: position ≈ start, motion shows the direction
        ASSERT_EQ(system.Particles().size(), 400u);
        std::vector<glm::vec3> start;
        for (const auto& p : system.Particles()) start.push_back(p.position);
        system.Simulate(0.25f);
        for (std::size_t i = 0; i < start.size(); ++i) {
            const glm::vec3 p = start[i];
            // The direction is taken from the way travelled in the second step. It needs a start
            // speed above zero, as a particle at rest would give a zero vector that cannot be
            // normalised.
            const glm::vec3 dir = glm::normalize(system.Particles()[i].position - p);
            switch (c.kind) {
                case Desc::ShapeKind::Point:
                    EXPECT_LT(glm::length(p), 0.01f);
                    break;
                case Desc::ShapeKind::Sphere:
                    EXPECT_LE(glm::length(p), 0.5f + 0.01f);
                    // Particles should fly straight out from the centre. Very close to it the
                    // outward direction is not well defined, so those are passed over.
                    if (glm::length(p) > 0.05f) {
                        EXPECT_GT(glm::dot(dir, glm::normalize(p)), 0.99f);
                    }
                    break;
                case Desc::ShapeKind::Cone:
                    // Particles start on a disc of radius 0.5 across the axis. The small slack
                    // covers the drift of the first step, about 0.001 at speed 1.
                    EXPECT_LE(std::hypot(p.x, p.y), 0.5f + 0.01f);
                    // Within 20 degrees of the axis means a z component of at least cos 20°,
                    // roughly 0.94.
                    EXPECT_GE(dir.z, std::cos(glm::radians(20.0f)) - 1e-3f);
                    break;
                case Desc::ShapeKind::Box:
                    // The box holds full edge lengths, so the limits are half of 2, 1 and 4. Only
                    // z gets slack, because the particles move along z and have already made one
                    // tiny step.
                    EXPECT_LE(std::abs(p.x), 1.0f);
                    EXPECT_LE(std::abs(p.y), 0.5f);
                    EXPECT_LE(std::abs(p.z), 2.0f + 0.01f);
                    EXPECT_GT(dir.z, 0.999f);
                    break;
            }
        }
    }
}

// Ties the presets to concrete behaviour, so changing their counts or lifetimes may mean changing
// the numbers here.
TEST(ParticleSystem, PresetsLookTheirPart) {
    {
        ParticleSystem z(ParticlePresets::SleepingZ());
        z.SetTransform({0, 1, 0}, glm::quat(1, 0, 0, 0));
        z.Play();
        // Long enough to show that the effect loops: it must still be alive and have particles
        // after 10 s.
        Advance(z, 10.0f, 1.0f / 32.0f);
        EXPECT_TRUE(z.IsAlive());  // loops over a sleeper
        ASSERT_FALSE(z.Particles().empty());
        for (const auto& p : z.Particles()) {
            EXPECT_EQ(p.sprite, engine::SpriteKind::LetterZ);
            // The emitter stands at y = 1, so a particle above that has risen since birth.
            EXPECT_GT(p.position.y, 1.0f);  // drifting up
            EXPECT_LE(p.colour.a, 1.0f);
        }
    }
    {
        ParticleSystem stars(ParticlePresets::HitStars());
        stars.Play();
        stars.Simulate(1.0f / 60.0f);
        // The whole burst must be out after a single frame at 60 Hz; a second later nothing may be
        // left.
        EXPECT_EQ(stars.Particles().size(), 14u);
        Advance(stars, 1.0f, 1.0f / 32.0f);
        EXPECT_FALSE(stars.IsAlive());
    }
    {
        ParticleSystem confetti(ParticlePresets::LevelConfetti());
        confetti.Play();
        Advance(confetti, 1.0f, 1.0f / 32.0f);
        std::vector<engine::Particle> all;
        // Collects from child systems too, so the bound of 60 applies to the effect as a whole.
        confetti.CollectParticles(all);
        EXPECT_GT(all.size(), 60u);
        // Takes the total to 7 s, by which time the last piece has to be gone.
        Advance(confetti, 6.0f, 1.0f / 32.0f);
        EXPECT_FALSE(confetti.IsAlive());
    }
}

}  // namespace
