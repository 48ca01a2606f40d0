/*
 * Checks how particle descriptions are read from JSON, written back and validated. Good content is
 * parsed and compared field by field, while bad content must raise std::invalid_argument with a
 * message that names the offending field. The same validation also guards the constructor of
 * ParticleSystem, which covers descriptions built in code without passing through JSON.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/fx/detail/ParticlePresets.h"
#include "engine/fx/detail/ParticleSystem.h"
#include "engine/fx/detail/ParticleSystemDesc.h"

namespace {

using engine::ParticlePresets;
using Desc = engine::ParticleSystemDesc;
using nlohmann::json;

TEST(ParticleSystemDesc, PresetsAreValidAndRoundTripThroughJson) {
    for (const Desc& preset :
         {ParticlePresets::SleepingZ(), ParticlePresets::HitStars(), ParticlePresets::LevelConfetti()}) {
        SCOPED_TRACE(preset.name);
        EXPECT_NO_THROW(preset.Validate());
        const json j = preset;
        // Going through text as well as the json value covers number formatting: a float that lost
        // digits on the way would break the equality below.
        const std::string text = j.dump();
        const Desc back = json::parse(text).get<Desc>();
        EXPECT_EQ(back, preset);
    }
}

TEST(ParticleSystemDesc, ReadsAuthoredContent) {
    // Mixes full and short forms on purpose: startLifetime is a min/max object, while startSize is
    // a bare number that reads as a constant range.
    const json j = json::parse(R"({
        "name": "Sparks",
        "duration": 2, "looping": false, "rateOverTime": 4,
        "bursts": [{"time": 0.5, "count": 7}],
        "startLifetime": {"min": 1, "max": 2},
        "startSize": 0.25,
        "startColour": {"palette": [[1, 0.5, 0.5], [0.5, 1, 0.5, 0.8]]},
        "shape": {"kind": "Cone", "angle": 10, "radius": 0.2},
        "sizeOverLife": [{"time": 0, "value": 0}, {"time": 1, "value": 1}],
        "alphaOverLife": [{"time": 1, "alpha": 0}],
        "sprite": "Z", "seed": 42, "worldSpace": false,
        "children": [{"name": "Glow", "sprite": "SoftCircle"}]
    })");
    const Desc d = j.get<Desc>();
    EXPECT_EQ(d.name, "Sparks");
    EXPECT_FALSE(d.looping);
    EXPECT_EQ(d.bursts, (std::vector<Desc::Burst>{{0.5f, 7}}));
    EXPECT_EQ(d.startLifetime, (Desc::Range{1.0f, 2.0f}));
    EXPECT_EQ(d.startSize, Desc::Range::Constant(0.25f));
    ASSERT_EQ(d.startColour.palette.size(), 2u);
    // The first palette entry has three numbers, so its alpha is filled in as 1; the second gives
    // its own.
    EXPECT_EQ(d.startColour.palette[0], glm::vec4(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(d.shape.kind, Desc::ShapeKind::Cone);
    EXPECT_EQ(d.sprite, engine::SpriteKind::LetterZ);
    EXPECT_EQ(d.seed, 42u);
    EXPECT_FALSE(d.worldSpace);
    ASSERT_EQ(d.children.size(), 1u);
    EXPECT_EQ(d.children[0].sprite, engine::SpriteKind::SoftCircle);
    EXPECT_EQ(d.children[0].duration, Desc{}.duration);  // missing fields keep defaults
}

TEST(ParticleSystemDesc, BadContentIsRejectedNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each entry breaks one rule, so the expected text can be tied to it. Some rules span fields:
    // a burst at 2 s is wrong because the duration is 1 s. In the nested case the message must
    // also name the child, "B".
    const Case cases[] = {
        {R"({"name": "A", "speed": 3})", "\"speed\" is not a known field"},
        {R"({"name": "A", "shape": {"kind": "Torus"}})", "shape.kind"},
        {R"({"name": "A", "sprite": "Heart"})", "sprite"},
        {R"({"name": "A", "duration": "long"})", "duration"},
        {R"({"name": "A", "startLifetime": {"min": 2, "max": 1}})", "startLifetime"},
        {R"({"name": "A", "startLifetime": 0})", "startLifetime"},
        {R"({"name": "A", "maxParticles": -1})", "maxParticles"},
        {R"({"name": "A", "maxParticles": 2.5})", "maxParticles"},
        {R"({"name": "A", "duration": 1, "bursts": [{"time": 2, "count": 1}]})", "bursts.time"},
        {R"({"name": "A", "bursts": [{"time": 0, "count": -4}]})", "bursts.count"},
        {R"({"name": "A", "shape": {"angle": 120}})", "shape.angle"},
        {R"({"name": "A", "sizeOverLife": [{"time": 0.5}, {"time": 0.2}]})", "sizeOverLife"},
        {R"({"name": "A", "startColour": [1, 1]})", "startColour"},
        {R"({"name": "A", "seed": -3})", "seed"},
        {R"({"name": "A", "children": [{"name": "B", "drag": -1}]})", "\"B\": field \"drag\""},
        {R"([1, 2])", "JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The exception has to be std::invalid_argument. One of the JSON library's own errors, say
        // for a string where a number belongs, would escape this handler and fail the test.
        try {
            (void)json::parse(c.json).get<Desc>();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(ParticleSystemDesc, SystemsRefuseInvalidDescriptionsBuiltInCode) {
    Desc d;
    d.duration = 0.0f;
    // The braces matter: with parentheses the statement would declare a new variable d instead of
    // building a system from the existing one.
    EXPECT_THROW(engine::ParticleSystem{d}, std::invalid_argument);
    Desc child;
    // A zero vector has no direction to aim at. The fault sits in the child, so the parent's check
    // has to descend into its children.
    child.shape.direction = {0, 0, 0};
    Desc parent;
    parent.children.push_back(child);
    EXPECT_THROW(engine::ParticleSystem{parent}, std::invalid_argument);
}

}  // namespace
