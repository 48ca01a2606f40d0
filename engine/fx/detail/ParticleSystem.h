#pragma once
// A CPU particle system: emits billboard particles from a shape over time and in bursts, moves them
// (speed, gravity, drag, drift), and fades and resizes them over their life. Child systems play, stop and
// simulate with their parent and share its emitter pose. Deterministic: the same description, seed and
// sequence of Simulate steps give the same particles. Main thread only (or one thread at a time).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Particle.h"
#include "ParticleSystemDesc.h"
#include "engine/base/SeededRandom.h"

namespace engine {

/// One running particle effect (and its children), built from a ParticleSystemDesc.
class ParticleSystem {
public:
    /// Validates `desc` (std::invalid_argument on bad values) and builds the children. `seed` replaces the
    /// description's seed, e.g. to make two copies of one effect differ. Created stopped: call Play().
    explicit ParticleSystem(ParticleSystemDesc desc, std::optional<std::uint32_t> seed = std::nullopt);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    /// The validated description this system was built from.
    const ParticleSystemDesc& Desc() const { return desc; }

    /// World pose of the emitter (children share it). World-space particles already emitted stay where
    /// they are; local-space ones move along.
    void SetTransform(glm::vec3 position, glm::quat rotation);
    /// World gravity the gravity modifier scales; default (0, -9.81, 0). Children too.
    void SetGravity(glm::vec3 gravity);

    /// Starts a new emission cycle (after the start delay), children too. Does nothing while playing.
    void Play();
    /// Stops emitting, children too; live particles finish their lives unless `clear` removes them now.
    void Stop(bool clear = false);
    /// Removes every live particle of this system and its children.
    void Clear();
    /// Advances emission and every particle by `dt` seconds (negative or NaN counts as 0), children too.
    void Simulate(float dt);
    /// Emits `count` particles now (capped by maxParticles), whether playing or not.
    void Emit(int count);

    /// True between Play() and Stop() or the end of a non-looping cycle.
    bool IsPlaying() const { return playing; }
    /// True while it is playing or has live particles; with `withChildren` also while any child is alive.
    bool IsAlive(bool withChildren = true) const;
    /// Live particles of this system only, for the renderer; valid until the next call that changes them.
    std::span<const Particle> Particles() const { return particles; }
    /// Appends the live particles of this system and (with `withChildren`) of every child to `out`.
    void CollectParticles(std::vector<Particle>& out, bool withChildren = true) const;
    /// Seconds into the current emission cycle.
    float CycleTime() const { return time; }

    /// Number of child systems.
    std::size_t ChildCount() const { return children.size(); }
    /// Child `index` (std::out_of_range past the end); owned by this system.
    ParticleSystem& Child(std::size_t index) { return *children.at(index); }
    /// Adds a child that from now on plays, stops and simulates with this system.
    void AddChild(std::unique_ptr<ParticleSystem> child);

private:
    struct Motion {
        glm::vec3 position;  // simulation space
        glm::vec3 velocity;  // simulation space
        float startSize;
        glm::vec4 startColour;
        float angularVelocity;
    };

    /// Emits `count` particles, the first `firstAge` seconds old, each next one `ageStep` younger; ones
    /// already past their lifetime are dropped (a long frame would otherwise keep them a frame too long).
    void Spawn(int count, float firstAge = 0.0f, float ageStep = 0.0f);
    void Emission(float dt);
    void Refresh(std::size_t index);
    glm::vec3 ToWorld(glm::vec3 simulationPosition) const;

    ParticleSystemDesc desc;
    std::unique_ptr<SeededRandom> random;
    std::vector<std::unique_ptr<ParticleSystem>> children;
    std::vector<Particle> particles;
    std::vector<Motion> motion;
    glm::vec3 emitterPosition{0.0f};
    glm::quat emitterRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool playing = false;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float emitCarry = 0.0f;
};

}  // namespace engine
