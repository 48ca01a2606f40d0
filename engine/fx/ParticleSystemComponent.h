#pragma once
// A scene component that plays a particle effect on its object: the effect comes from a description
// (content JSON or code) or a stock preset by name, follows the object's world position and rotation
// (world-space particles stay where they were emitted, local-space ones move along), and is simulated by
// the engine's ParticleService while the component is enabled on an active object. Disabling it stops
// the effect and clears its particles.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "detail/Particle.h"
#include "detail/ParticleSystem.h"
#include "detail/ParticleSystemDesc.h"
#include "engine/core/Component.h"

namespace engine {

namespace detail {
struct ParticleRegistry;
}

/// A particle effect on a GameObject. Main thread only.
class ParticleSystemComponent : public Component {
public:
    /// The default description (a looping fountain); content sets "preset" or "desc".
    ParticleSystemComponent();
    /// Plays `desc`; throws std::invalid_argument when it is not valid.
    explicit ParticleSystemComponent(ParticleSystemDesc desc);
    /// Leaves its service; its particles go with it.
    ~ParticleSystemComponent() override;

    /// Replaces the effect (std::invalid_argument when `desc` is not valid, and nothing changes). Live
    /// particles of the old effect go; when the old one was playing the new one starts. Forgets any
    /// preset and JSON overrides.
    void SetDesc(ParticleSystemDesc desc);
    /// Builds the effect from the stock preset `name` ("SleepingZ", "HitStars", "LevelConfetti") with the
    /// JSON overrides set so far laid over it; throws std::invalid_argument for an unknown name.
    void SetPreset(std::string_view name);
    /// Lays `overrides` (the JSON form of a description, any subset of its keys) over the preset, or over
    /// the default description when there is none, and builds the effect; the order of SetPreset and
    /// SetOverrides does not matter. Throws std::invalid_argument for unknown keys or bad values.
    void SetOverrides(const nlohmann::json& overrides);
    /// The same from a content file's (ordered) tree.
    void SetOverrides(const nlohmann::ordered_json& overrides);
    /// The preset the effect was built from ("" when none).
    const std::string& PresetName() const { return presetName; }
    /// The description in use, overrides applied.
    const ParticleSystemDesc& Desc() const { return system->Desc(); }

    /// Whether the effect starts each time the component becomes enabled on an active object; the
    /// description's playOnAwake unless set here.
    bool PlayOnAwake() const;
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    /// true: particles stay in the world where they were emitted; false: they move with the object. The
    /// description's worldSpace unless set here (setting it rebuilds the effect).
    bool WorldSpace() const { return Desc().worldSpace; }
    void SetWorldSpace(bool value);

    /// Starts an emission cycle from the object's current pose (children too); does nothing while playing.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear` removes them now.
    void Stop(bool clear = false);
    /// Removes every live particle now.
    void Clear();
    /// Emits `count` particles now from the object's current pose.
    void Emit(int count);
    /// True between Play() and Stop() or the end of a non-looping cycle.
    bool IsPlaying() const { return system->IsPlaying(); }
    /// True while playing or while particles live; with `withChildren` also while a child system is alive.
    bool IsAlive(bool withChildren = true) const { return system->IsAlive(withChildren); }
    /// Appends the live particles (world space), children too unless `withChildren` is false.
    void CollectParticles(std::vector<Particle>& out, bool withChildren = true) const {
        system->CollectParticles(out, withChildren);
    }
    /// The running system; replaced by SetDesc, SetPreset and SetWorldSpace.
    ParticleSystem& System() { return *system; }
    const ParticleSystem& System() const { return *system; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleService;
    /// Moves the emitter to the object's pose and advances `seconds` with `gravity`.
    void Step(float seconds, const glm::vec3& gravity);
    void Rebuild(ParticleSystemDesc desc);
    void FollowObject();
    void Join();
    void Leave();

    void BuildAuthored(const std::string& preset, const nlohmann::json& patch);

    std::unique_ptr<ParticleSystem> system;
    std::string presetName;
    // Held apart so that the header needs only the JSON library's forward declarations; never null.
    std::unique_ptr<nlohmann::json> overrides;
    std::optional<bool> playOnAwake;
    std::optional<bool> worldSpace;
    std::weak_ptr<detail::ParticleRegistry> registry;
};

}  // namespace engine
