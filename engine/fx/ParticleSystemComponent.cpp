/*
 * Ties a particle system to a game object: it feeds in the object's pose, keeps the authored
 * settings and joins the engine's particle service while enabled. The preset name and the JSON
 * overrides are stored apart, and a change to either rebuilds the whole system from both. A
 * rebuild replaces the system object, which drops its live particles and restarts it if it was
 * playing. After OnEnable() the service calls Step() each frame until OnDisable() leaves the
 * registry.
 */
#include "engine/fx/ParticleSystemComponent.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/detail/ParticlePresets.h"
#include "engine/fx/detail/ParticleRegistry.h"

namespace engine {

ParticleSystemComponent::ParticleSystemComponent() : ParticleSystemComponent(ParticleSystemDesc{}) {}

ParticleSystemComponent::ParticleSystemComponent(ParticleSystemDesc desc)
    : system(std::make_unique<ParticleSystem>(std::move(desc))),
      overrides(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

ParticleSystemComponent::~ParticleSystemComponent() {
    // The registry holds raw pointers, so the component has to be out of it before it is
    // destroyed.
    Leave();
}

void ParticleSystemComponent::Rebuild(ParticleSystemDesc desc) {
    // A value set through SetWorldSpace() outranks the description, whatever the source of the
    // rebuild.
    if (worldSpace) desc.worldSpace = *worldSpace;
    auto next = std::make_unique<ParticleSystem>(std::move(desc));  // throws before anything changes
    const bool wasPlaying = system->IsPlaying();
    system = std::move(next);
    if (wasPlaying) Play();
}

// The preset and overrides are forgotten once the rebuild has succeeded, so a later SetOverrides()
// builds from its patch alone and not on top of this description.
void ParticleSystemComponent::SetDesc(ParticleSystemDesc desc) {
    Rebuild(std::move(desc));
    presetName.clear();
    *overrides = nlohmann::json::object();
}

void ParticleSystemComponent::BuildAuthored(const std::string& preset, const nlohmann::json& patch) {
    nlohmann::json base = nlohmann::json::object();
    if (!preset.empty()) {
        auto desc = ParticlePresets::ByName(preset);
        if (!desc) {
            throw std::invalid_argument("no particle preset is called \"" + preset +
                                        "\" (SleepingZ, HitStars, LevelConfetti)");
        }
        base = *desc;
    }
    // Merge patch rules apply: objects merge key by key, arrays such as curves are replaced whole,
    // and a null removes the preset's key.
    base.merge_patch(patch);
    Rebuild(base.get<ParticleSystemDesc>());
    // Stored after the rebuild, so a bad preset or patch throws with the previous settings and
    // system still in place.
    presetName = preset;
    *overrides = patch;
}

void ParticleSystemComponent::SetPreset(std::string_view name) {
    BuildAuthored(std::string(name), *overrides);
}

void ParticleSystemComponent::SetOverrides(const nlohmann::json& patch) {
    if (!patch.is_object()) throw std::invalid_argument("particle overrides must be a JSON object");
    BuildAuthored(presetName, patch);
}

void ParticleSystemComponent::SetOverrides(const nlohmann::ordered_json& patch) {
    // Round-trips through text: descriptions read plain JSON, content arrives ordered.
    SetOverrides(nlohmann::json::parse(patch.dump()));
}

bool ParticleSystemComponent::PlayOnAwake() const {
    // A value set on the component wins over the description's, even when it is false.
    return playOnAwake.value_or(Desc().playOnAwake);
}

void ParticleSystemComponent::SetWorldSpace(bool value) {
    worldSpace = value;
    // The choice is remembered either way, but the rebuild is skipped when nothing changes because
    // it would discard the live particles.
    if (Desc().worldSpace != value) Rebuild(Desc());
}

void ParticleSystemComponent::FollowObject() {
    const Transform& t = GetTransform();
    system->SetTransform(t.WorldPosition(), t.WorldRotation());
}

void ParticleSystemComponent::Play() {
    FollowObject();
    system->Play();
}

void ParticleSystemComponent::Stop(bool clear) {
    system->Stop(clear);
}

void ParticleSystemComponent::Clear() {
    system->Clear();
}

void ParticleSystemComponent::Emit(int count) {
    // Particles are placed during the Emit() call itself, so the pose has to be current first; the
    // last one stored may be a frame old.
    FollowObject();
    system->Emit(count);
}

void ParticleSystemComponent::Step(float seconds, const glm::vec3& gravity) {
    // Pose and gravity go in before Simulate(), which uses both to move particles and to place new
    // ones.
    FollowObject();
    system->SetGravity(gravity);
    system->Simulate(seconds);
}

void ParticleSystemComponent::Join() {
    ParticleService* service = ParticleService::Of(GetGameObject().GetEngine());
    if (service == nullptr) {
        Log::WarningF(
            "<color=yellow>ParticleSystem on \"{}\" will not move: its engine has no "
            "ParticleService</color>",
            GetGameObject().Name());
        return;
    }
    // The lock succeeds here because the service found above owns the registry. The component
    // keeps just a weak pointer, so it does not prolong the registry's life.
    auto shared = service->Registry().lock();
    shared->Add(this);
    registry = shared;
}

// Can be called repeatedly: after the first call, or once the service is gone, the lock yields
// null and nothing happens.
void ParticleSystemComponent::Leave() {
    if (auto shared = registry.lock()) shared->Remove(this);
    registry.reset();
}

void ParticleSystemComponent::OnEnable() {
    Join();
    // Plays even if no service was found; the system then stands still until Install() takes the
    // component in.
    if (PlayOnAwake()) Play();
}

void ParticleSystemComponent::OnDisable() {
    Leave();
    // An inactive effect shows nothing; when it comes back it starts afresh instead of resuming.
    system->Stop(true);
}

}  // namespace engine
