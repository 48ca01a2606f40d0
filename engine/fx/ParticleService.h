#pragma once
// The particle effects of one Engine: every enabled ParticleSystemComponent follows its object and is
// simulated once per frame on scaled time (pausing the time scale freezes effects), after LateUpdate so
// emitters sit where the frame left their objects. The renderer collects the live particles of a scene or
// of the whole engine from here.
//
// Like every engine service (see AudioService.h): created explicitly with Install(engine, desc), which
// registers the per-frame callback and returns the owner (destroy it before the engine); found with
// Of(engine) through the library's one process-wide table from engine to service. Main thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "detail/Particle.h"
#include "engine/base/Subscription.h"
#include "engine/core/PlayerLoop.h"

namespace engine {

class Engine;
class Scene;
namespace detail {
struct ParticleRegistry;
}

/// What ParticleService::Install starts with.
struct ParticleServiceDesc {
    /// World gravity the systems' gravity modifiers scale, world units per second squared.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

/// One engine's particle simulation and the registry of its enabled particle components.
class ParticleService {
public:
    /// Phase and order of the per-frame simulation: after the LateUpdate of components and of other
    /// services (cameras), right before destruction and rendering.
    static constexpr LoopPhase Phase = LoopPhase::LateUpdate;
    static constexpr int LoopOrder = 1000;

    /// Creates the particle service of `engine` (kept by reference) and registers its callback; takes in
    /// the particle components already enabled. Throws std::logic_error when `engine` already has one.
    static std::unique_ptr<ParticleService> Install(Engine& engine, ParticleServiceDesc desc = {});
    /// The service installed on `engine`, or nullptr.
    static ParticleService* Of(const Engine& engine);

    /// Leaves the engine's table; components stay as they are and stop being simulated.
    ~ParticleService();
    ParticleService(const ParticleService&) = delete;
    ParticleService& operator=(const ParticleService&) = delete;

    /// The engine it belongs to.
    Engine& GetEngine() const { return engine; }
    /// World gravity handed to every system.
    glm::vec3 Gravity() const { return gravity; }
    void SetGravity(const glm::vec3& value) { gravity = value; }

    /// Appends every live particle of every enabled component (children included), in the order the
    /// components were enabled. Positions are world space.
    void CollectParticles(std::vector<Particle>& out) const;
    /// The same, restricted to components whose objects belong to `scene`.
    void CollectParticles(const Scene& scene, std::vector<Particle>& out) const;
    /// Enabled particle components of this engine.
    std::size_t ComponentCount() const;

    /// The registry components join when enabled (internal to the library).
    std::weak_ptr<detail::ParticleRegistry> Registry() const { return registry; }

private:
    ParticleService(Engine& engine, const ParticleServiceDesc& desc);
    void Tick();

    Engine& engine;
    glm::vec3 gravity;
    std::shared_ptr<detail::ParticleRegistry> registry;
    Subscription tick;
};

/// Appends the live particles of `scene` (nothing when its engine has no ParticleService).
void CollectParticles(const Scene& scene, std::vector<Particle>& out);
/// Appends the live particles of every scene of `engine` (nothing without a ParticleService).
void CollectParticles(const Engine& engine, std::vector<Particle>& out);

}  // namespace engine
