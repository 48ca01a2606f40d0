/*
 * Runs the particle simulation of one engine and hands out the live particles. A process-wide
 * table links engines to services, and a registry of raw component pointers, shared with the
 * components through weak pointers, says what to step. Components join and leave that registry
 * themselves as they are enabled and disabled. Each frame the loop callback steps every registered
 * component, and the collect functions then append to the caller's list without clearing it.
 */
#include "engine/fx/ParticleService.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/fx/detail/ParticleRegistry.h"

namespace engine {
namespace {

std::vector<std::pair<const Engine*, ParticleService*>>& Installed() {
    static std::vector<std::pair<const Engine*, ParticleService*>> table;
    return table;
}

}  // namespace

std::unique_ptr<ParticleService> ParticleService::Install(Engine& engine, ParticleServiceDesc desc) {
    if (Of(engine) != nullptr)
        throw std::logic_error("ParticleService::Install: this engine already has one");
    std::unique_ptr<ParticleService> service(new ParticleService(engine, desc));
    Installed().emplace_back(&engine, service.get());
    // Components enabled before the service existed could not join it.
    for (auto* c : engine.GetScenes().FindObjectsOfType<ParticleSystemComponent>()) {
        // Disabled components are passed over because they join in OnEnable(). The enabled ones
        // get the weak registry pointer too, since Leave() needs it to take them out again.
        if (c->IsActiveAndEnabled()) {
            service->registry->Add(c);
            c->registry = service->registry;
        }
    }
    return service;
}

ParticleService* ParticleService::Of(const Engine& engine) {
    for (const auto& [key, service] : Installed()) {
        if (key == &engine) return service;
    }
    return nullptr;
}

ParticleService::ParticleService(Engine& owner, const ParticleServiceDesc& desc)
    : engine(owner), gravity(desc.gravity), registry(std::make_shared<detail::ParticleRegistry>()) {
    // The callback captures this, so the subscription must not outlive the service. The registry
    // is initialised before it and is there for the first tick.
    tick = engine.GetLoop().Add(
        Phase, [this] { Tick(); }, LoopOrder);
}

ParticleService::~ParticleService() {
    // Ends the callback before the members it uses go away. Once the registry is released, the
    // components' weak pointers expire and their Leave() has nothing to remove.
    tick.Reset();
    std::erase_if(Installed(), [this](const auto& entry) { return entry.second == this; });
}

void ParticleService::Tick() {
    // The step is read once, so all components advance by the same amount in a frame.
    const float dt = engine.GetTime().DeltaTime();
    // Simulation runs no game code, so the list cannot change under this loop.
    for (ParticleSystemComponent* c : registry->components) c->Step(dt, gravity);
}

void ParticleService::CollectParticles(std::vector<Particle>& out) const {
    for (const ParticleSystemComponent* c : registry->components) c->CollectParticles(out);
}

void ParticleService::CollectParticles(const Scene& scene, std::vector<Particle>& out) const {
    for (const ParticleSystemComponent* c : registry->components) {
        // Scenes are compared by address, and the check is made on each call, so an object that
        // changes scene is counted under its present one.
        if (c->GetGameObject().GetScene() == &scene) c->CollectParticles(out);
    }
}

std::size_t ParticleService::ComponentCount() const {
    return registry->components.size();
}

void CollectParticles(const Scene& scene, std::vector<Particle>& out) {
    if (const ParticleService* service = ParticleService::Of(scene.GetEngine())) {
        service->CollectParticles(scene, out);
    }
}

void CollectParticles(const Engine& engine, std::vector<Particle>& out) {
    if (const ParticleService* service = ParticleService::Of(engine)) service->CollectParticles(out);
}

}  // namespace engine
