/*
 * Runs particle effects inside a headless engine, from component creation to the particles that
 * come out. The fixture installs a ParticleService on the engine, tests add effect components to
 * game objects, and the runner advances fixed frames in which the service simulates the enabled
 * effects. Results are read back from the service, the component or its inner system. Since
 * effects play on awake by default, a burst at time zero appears after the first step, not at
 * creation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "engine/fx/FxComponents.h"
#include "engine/fx/ParticleService.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/fx/detail/ParticlePresets.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::Particle;
using engine::ParticleService;
using engine::ParticleSystemComponent;
using Desc = engine::ParticleSystemDesc;

namespace {

// Sixteen frames make one second, which turns the frame counts below into times.
constexpr double kFrame = 0.0625;  // a power of two: simulated times add up exactly

// A single burst of motionless particles at the emitter, living exactly `lifetime` seconds.
Desc Burst(int count, float lifetime, bool worldSpace = true) {
    Desc d;
    d.name = "burst";
    // A burst may not lie beyond the duration, so tests that add a second one have to place it
    // within this half second.
    d.duration = 0.5f;
    d.looping = false;
    d.rateOverTime = 0.0f;
    d.bursts = {{0.0f, count}};
    d.startLifetime = Desc::Range::Constant(lifetime);
    d.startSpeed = Desc::Range::Constant(0.0f);
    d.worldSpace = worldSpace;
    return d;
}

class ParticleComponentTest : public testing::Test {
protected:
    // Keeps a shared pointer to the object in the fixture. The component is awake when this
    // returns, so effects play at once unless the description or a later call says otherwise.
    ParticleSystemComponent& NewEffect(Desc desc, engine::Transform* parent = nullptr) {
        auto object = parent ? GameObject::Create("Effect", *parent) : GameObject::Create("Effect");
        objects.push_back(object);
        return object->AddComponent<ParticleSystemComponent>(std::move(desc));
    }

    std::vector<Particle> Collected() const {
        std::vector<Particle> out;
        service->CollectParticles(out);
        return out;
    }

    // Declaration order matters, since members are destroyed in reverse: the objects go first,
    // then the service and the runner, then the engine they work on. The log capture comes first
    // and so spans the whole life of the engine.
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine, kFrame};
    std::unique_ptr<ParticleService> service = ParticleService::Install(engine);
    std::vector<std::shared_ptr<GameObject>> objects;
};

}  // namespace

TEST_F(ParticleComponentTest, IsNotAliveOnceItsParticlesHaveLived) {
    Desc desc = Burst(4, 1.0f);
    // Outlives the parent's particles by a second, leaving a span in which IsAlive(true) and
    // IsAlive(false) must disagree.
    Desc child = Burst(2, 2.0f);
    child.name = "afterglow";
    desc.children.push_back(child);
    ParticleSystemComponent& effect = NewEffect(desc);  // plays on awake

    runner.RunFrames(15);  // 0.9375 s
    EXPECT_TRUE(effect.IsAlive(false));
    // Four from the parent and two from the child: the service collects child systems as well.
    EXPECT_EQ(Collected().size(), 6u);
    runner.RunFrames(2);  // 1.0625 s: the parent's particles are gone, the child's live on
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_FALSE(effect.IsAlive(false));
    EXPECT_TRUE(effect.IsAlive(true));
    EXPECT_EQ(Collected().size(), 2u);
    runner.RunFrames(16);  // 2.0625 s
    EXPECT_FALSE(effect.IsAlive(true));
    EXPECT_TRUE(Collected().empty());
}

TEST_F(ParticleComponentTest, FollowsItsObjectInWorldOrLocalSpace) {
    // Where the particle of the first burst is expected once the rig has moved from x = 0 to x =
    // 5: left behind in world space, carried along in local space.
    struct Case {
        bool worldSpace;
        glm::vec3 firstParticleAfterMove;
    };
    for (const Case& c : {Case{true, {0, 1, 0}}, Case{false, {5, 1, 0}}}) {
        SCOPED_TRACE(c.worldSpace);
        auto rig = GameObject::Create("Rig");
        rig->GetTransform().SetWorldPosition({0, 1, 0});
        Desc desc = Burst(1, 10.0f, c.worldSpace);
        // Gives a particle born after the move, which must start at the rig's new place in both
        // cases.
        desc.bursts.push_back({0.25f, 1});
        auto& effect = rig->AddComponent<ParticleSystemComponent>(desc);
        runner.Step();  // first burst where the rig stands
        std::vector<Particle> out;
        effect.CollectParticles(out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].position, glm::vec3(0, 1, 0));

        rig->GetTransform().SetWorldPosition({5, 1, 0});
        // With the step above this makes five frames, or 0.3125 s.
        runner.RunFrames(4);  // past the second burst at 0.25 s
        // The vector is reused, so the first result has to go before the next is collected.
        out.clear();
        effect.CollectParticles(out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].position, c.firstParticleAfterMove);
        EXPECT_EQ(out[1].position, glm::vec3(5, 1, 0));  // new particles start where the object is now
        // This rig is not kept in the fixture's list; it is destroyed here so that the next case
        // starts without its effect.
        engine::Object::DestroyImmediate(*rig);
    }
}

TEST_F(ParticleComponentTest, FollowsAParentThatMoves) {
    auto parent = GameObject::Create("Character");
    objects.push_back(parent);
    auto& effect = NewEffect(Burst(1, 10.0f, false), &parent->GetTransform());
    // Offset from the parent: with the parent later at (-3, 0, 4) the particle must end up at (-3,
    // 2, 4).
    effect.GetTransform().SetLocalPosition({0, 2, 0});
    runner.Step();
    parent->GetTransform().SetWorldPosition({-3, 0, 4});
    // The particle is in local space, and this step runs the simulation with the parent's new
    // position.
    runner.Step();
    const auto out = Collected();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, glm::vec3(-3, 2, 4));
}

TEST_F(ParticleComponentTest, CollectsTheLiveParticlesOfOneSceneOrOfAll) {
    auto& a = engine.GetScenes().CreateScene("A");
    auto& b = engine.GetScenes().CreateScene("B");
    auto inA = GameObject::Create("InA", a);
    inA->AddComponent<ParticleSystemComponent>(Burst(3, 10.0f));
    auto inB = GameObject::Create("InB", b);
    inB->AddComponent<ParticleSystemComponent>(Burst(2, 10.0f));
    // Shares scene A with the three-particle effect. If inactive effects were collected, A would
    // give 10 instead of 3.
    auto hidden = GameObject::Create("Hidden", a);
    hidden->AddComponent<ParticleSystemComponent>(Burst(7, 10.0f));
    // Lets all three bursts out before one object is switched off, so the later counts test the
    // filter and not a lack of particles.
    runner.Step();
    hidden->SetActive(false);  // an inactive effect shows nothing and is not collected

    std::vector<Particle> out;
    engine::CollectParticles(a, out);
    EXPECT_EQ(out.size(), 3u);
    out.clear();
    engine::CollectParticles(b, out);
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    engine::CollectParticles(engine, out);
    EXPECT_EQ(out.size(), 5u);
    // Deactivating the object also took its component off the service's list.
    EXPECT_EQ(service->ComponentCount(), 2u);

    auto& again = *hidden->GetComponent<ParticleSystemComponent>();
    EXPECT_FALSE(again.IsAlive());
    hidden->SetActive(true);  // comes back afresh: plays on awake again, nothing left from before
    EXPECT_TRUE(again.IsPlaying());
    // Playing again, but the burst is emitted by a simulation step, hence the empty list until the
    // next one.
    EXPECT_TRUE(again.System().Particles().empty());
    runner.Step();
    EXPECT_EQ(again.System().Particles().size(), 7u);
}

TEST_F(ParticleComponentTest, SimulatesOnScaledTimeAfterLateUpdate) {
    ParticleSystemComponent& effect = NewEffect(Burst(1, 10.0f));
    std::vector<float> before, after;
    // Probes just before and just after the service within the same phase. A change seen between
    // the two in one frame can then be put down to the service's own update.
    auto early = engine.GetLoop().Add(
        ParticleService::Phase, [&] { before.push_back(effect.System().CycleTime()); },
        ParticleService::LoopOrder - 1);
    auto late = engine.GetLoop().Add(
        ParticleService::Phase, [&] { after.push_back(effect.System().CycleTime()); },
        ParticleService::LoopOrder + 1);

    engine.GetTime().SetTimeScale(0.5f);
    runner.RunFrames(2);
    // At half speed a frame of 0.0625 s counts as 0.03125 s. The early probe therefore lags the
    // late one by exactly one such step.
    EXPECT_EQ(before, (std::vector<float>{0.0f, 0.03125f}));
    EXPECT_EQ(after, (std::vector<float>{0.03125f, 0.0625f}));

    engine.GetTime().SetTimeScale(0.0f);  // a paused game freezes its effects
    // Ten frames at scale zero add nothing, so both the cycle time and the particle's age stay at
    // 0.0625. The probes still run, but their lists are no longer checked.
    runner.RunFrames(10);
    EXPECT_EQ(effect.System().CycleTime(), 0.0625f);
    EXPECT_EQ(Collected()[0].age, 0.0625f);
}

TEST_F(ParticleComponentTest, TakesEffectsFromContent) {
    engine::ComponentRegistry registry;
    engine::RegisterFxComponents(registry);
    engine::Resources resources(testing_support::ResourcesDir());
    engine::Instantiator instantiator(resources, registry);
    // Wraps the given fields in a one-component object, instantiates it and returns the component.
    // Errors from the instantiator pass through, which the last part of the test relies on.
    auto instantiate = [&](const std::string& fields) {
        // ordered_json keeps the keys as written. Plain json would sort them, and the two key
        // orders tried below would become the same input.
        auto json =
            nlohmann::ordered_json::parse(R"({"components": [{"type": "ParticleSystem", )" + fields + "}]}");
        auto object = instantiator.InstantiateJson(json);
        objects.push_back(object);
        return object->GetComponent<ParticleSystemComponent>();
    };

    // The desc keys override the preset's, whichever comes first.
    for (const char* fields : {R"("preset": "HitStars", "desc": {"looping": true, "maxParticles": 7})",
                               R"("desc": {"looping": true, "maxParticles": 7}, "preset": "HitStars")"}) {
        SCOPED_TRACE(fields);
        auto* effect = instantiate(fields);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Desc().name, "HitStars");
        EXPECT_EQ(effect->PresetName(), "HitStars");
        EXPECT_TRUE(effect->Desc().looping);
        EXPECT_EQ(effect->Desc().maxParticles, 7);
        // The desc did not mention the shape, so it must still be the preset's: keys are merged
        // one by one, not the description as a whole.
        EXPECT_EQ(effect->Desc().shape, engine::ParticlePresets::HitStars().shape);
        EXPECT_TRUE(effect->IsPlaying());
    }

    auto* quiet = instantiate(R"("preset": "SleepingZ", "playOnAwake": false, "worldSpace": false)");
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_FALSE(quiet->WorldSpace());
    auto* plain = instantiate(R"("desc": {"name": "Puff", "rateOverTime": 3})");
    EXPECT_EQ(plain->Desc().rateOverTime, 3.0f);
    // Without a preset, fields that are left out fall back to the defaults of an empty
    // description.
    EXPECT_EQ(plain->Desc().duration, Desc{}.duration);

    // The path leads to the field of the component that failed, not deeper; a bad key inside desc
    // is named by the message, which has to contain the fragment.
    struct Bad {
        const char* fields;
        const char* path;
        const char* fragment;
    };
    for (const Bad& c : {Bad{R"("preset": "Fireworks")", "/components/0/preset", "Fireworks"},
                         Bad{R"("desc": {"sparkle": 1})", "/components/0/desc", "sparkle"},
                         Bad{R"("desc": {"duration": -1})", "/components/0/desc", "duration"},
                         Bad{R"("desc": [1])", "/components/0/desc", "object"}}) {
        SCOPED_TRACE(c.fields);
        try {
            instantiate(c.fields);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.JsonPath(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST_F(ParticleComponentTest, ReplacingTheEffectKeepsItPlayingAndABadOneChangesNothing) {
    ParticleSystemComponent& effect = NewEffect(Burst(3, 10.0f));
    // Puts three particles on screen, so that the empty list after SetPreset shows they were
    // dropped with the old effect.
    runner.Step();
    effect.SetPreset("LevelConfetti");
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.Desc().name, "LevelConfetti");
    EXPECT_EQ(effect.System().Particles().size(), 0u);

    Desc bad = Burst(1, 1.0f);
    // A lifetime of zero is refused by validation. The refusal has to come before anything is
    // replaced, which the unchanged name at the end confirms.
    bad.startLifetime = Desc::Range::Constant(0.0f);
    EXPECT_THROW(effect.SetDesc(bad), std::invalid_argument);
    EXPECT_THROW(effect.SetPreset("Fireworks"), std::invalid_argument);
    EXPECT_EQ(effect.Desc().name, "LevelConfetti");
}

TEST_F(ParticleComponentTest, AServiceInstalledLaterTakesInTheEnabledEffects) {
    // Undoes the fixture's install, so that both effects are created with no service and leave the
    // warning checked below.
    service.reset();
    ParticleSystemComponent& on = NewEffect(Burst(1, 10.0f));
    ParticleSystemComponent& off = NewEffect(Burst(1, 10.0f));
    off.SetEnabled(false);
    EXPECT_TRUE(log->Contains("has no ParticleService"));
    runner.Step();
    EXPECT_TRUE(on.System().Particles().empty());  // nobody simulates it

    service = ParticleService::Install(engine);
    // The disabled effect is left out; Install takes in the enabled one that was created before
    // it.
    EXPECT_EQ(service->ComponentCount(), 1u);
    runner.Step();
    EXPECT_EQ(on.System().Particles().size(), 1u);
    EXPECT_TRUE(off.System().Particles().empty());
    // One service per engine: a second install is refused while the first exists.
    EXPECT_THROW(ParticleService::Install(engine), std::logic_error);

    // Either side may go first.
    engine::Object::DestroyImmediate(on.GetGameObject());
    EXPECT_EQ(service->ComponentCount(), 0u);
    service.reset();
    // With the service gone, enabling and disabling must still work, as neither has anything to
    // register with.
    off.SetEnabled(true);
    off.SetEnabled(false);
}
