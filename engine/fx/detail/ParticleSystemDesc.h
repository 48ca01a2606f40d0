#pragma once
// Everything that describes a particle effect, as authored in content (JSON) or built in code. Plain data
// with defaults; ParticleSystem validates it when it is created.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Particle.h"

namespace engine {

/// Description of one particle system and, recursively, of the child systems that play with it.
struct ParticleSystemDesc {
    /// A number that is constant (min == max) or picked uniformly between min and max per particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        /// The range that always gives `v`.
        static Range Constant(float v) { return {v, v}; }
        bool operator==(const Range&) const = default;
    };
    /// A start colour: constant, random between two (one random blend for all channels), or one of a palette.
    struct ColourRange {
        glm::vec4 min{1.0f};
        glm::vec4 max{1.0f};
        std::vector<glm::vec4> palette;  ///< when not empty, each particle takes one entry at random
        bool operator==(const ColourRange&) const = default;
    };
    /// `count` particles at once when the cycle reaches `time` seconds (every cycle when looping).
    struct Burst {
        float time = 0.0f;
        int count = 0;
        bool operator==(const Burst&) const = default;
    };
    /// The emitter's shape.
    enum class ShapeKind { Point, Sphere, Cone, Box };
    /// Where particles appear and which way they start moving, in the emitter's space.
    struct Shape {
        ShapeKind kind = ShapeKind::Point;  ///< Point: all directions; Sphere: outwards; Cone: within angle;
                                            ///< Box: along direction
        float radius = 0.0f;                ///< sphere radius or cone base radius, world units
        float angle = 25.0f;                ///< cone half-angle, degrees (0..90)
        glm::vec3 box{1.0f};                ///< box size, world units
        glm::vec3 offset{0.0f};             ///< shape centre relative to the emitter
        glm::vec3 direction{0.0f, 1.0f, 0.0f};  ///< cone axis and box emission direction
        bool operator==(const Shape&) const = default;
    };
    /// A key of a curve over a particle's life: `time` 0 (born) .. 1 (dies); linear between keys.
    struct CurveKey {
        float time = 0.0f;
        float value = 1.0f;
        bool operator==(const CurveKey&) const = default;
    };
    /// An RGB key of the colour over a particle's life.
    struct ColourKey {
        float time = 0.0f;
        glm::vec3 colour{1.0f};
        bool operator==(const ColourKey&) const = default;
    };
    /// An alpha key of the colour over a particle's life.
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
        bool operator==(const AlphaKey&) const = default;
    };

    std::string name;                             ///< shown in error messages and tools
    float duration = 5.0f;                        ///< seconds of one emission cycle (> 0)
    bool looping = true;                          ///< cycles repeat until Stop()
    bool playOnAwake = true;                      ///< whoever hosts the system starts it on creation
    float startDelay = 0.0f;                      ///< seconds between Play() and the first emission
    float rateOverTime = 10.0f;                   ///< particles per second while emitting
    std::vector<Burst> bursts;                    ///< times within 0..duration
    Range startLifetime = Range::Constant(5.0f);  ///< seconds (> 0)
    Range startSpeed = Range::Constant(5.0f);     ///< world units per second
    Range startSize = Range::Constant(1.0f);      ///< world units
    ColourRange startColour;
    Range startRotation = Range::Constant(0.0f);    ///< degrees
    Range angularVelocity = Range::Constant(0.0f);  ///< degrees per second
    Shape shape;
    float gravityModifier = 0.0f;           ///< multiple of gravity; negative floats upwards
    glm::vec3 constantVelocity{0.0f};       ///< added drift, world units per second, simulation space
    float drag = 0.0f;                      ///< per second; speed falls by e^(-drag*t)
    std::vector<CurveKey> sizeOverLife;     ///< size multiplier; empty: 1
    std::vector<ColourKey> colourOverLife;  ///< RGB multiplier; empty: white
    std::vector<AlphaKey> alphaOverLife;    ///< alpha multiplier; empty: 1
    int maxParticles = 1000;                ///< live particles at most; further emission is dropped
    bool worldSpace = true;                 ///< true: particles stay where emitted when the emitter moves
    SpriteKind sprite = SpriteKind::SoftCircle;
    std::uint32_t seed = 1;                    ///< same seed, same effect
    std::vector<ParticleSystemDesc> children;  ///< systems played, stopped and simulated with this one

    /// Throws std::invalid_argument naming the system and the field when a value is out of range.
    void Validate() const;

    bool operator==(const ParticleSystemDesc&) const = default;
};

/// JSON form: the field names above; a Range is a number or {"min","max"}; a colour is [r,g,b,a] or
/// {"min","max"} or {"palette":[...]}; shape kinds and sprites by name ("Cone", "Z"). Missing fields keep
/// their defaults; unknown fields and wrong types throw std::invalid_argument naming the field.
void from_json(const nlohmann::json& json, ParticleSystemDesc& desc);
void to_json(nlohmann::json& json, const ParticleSystemDesc& desc);

}  // namespace engine
