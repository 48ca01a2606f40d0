/*
 * Simulates one particle system and its children on the CPU. The visible particles and their
 * hidden motion state sit in two parallel arrays, so index i must mean the same particle in both.
 * Simulate() ages and moves the existing particles first, then lets Emission() work out which ones
 * fell due during the step, and Spawn() creates those with the age they have already reached.
 * Refresh() derives position, size and colour from the motion state and the curves. Transform,
 * gravity and playback calls are passed on to the children.
 */
#include "engine/fx/detail/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/fx/detail/MixSeed.h"

namespace engine {

namespace {

using Desc = ParticleSystemDesc;

// Curves are short (a handful of keys), so a linear walk beats anything cleverer.
float EvaluateCurve(const std::vector<Desc::CurveKey>& keys, float t) {
    // No keys means a factor of 1, which leaves the start value unchanged. Keys must be in
    // ascending time; outside their range the nearest end value holds. Two keys at the same time
    // make a step: the earlier one applies at that moment, the later one just after it.
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

// Works like EvaluateCurve() on alpha keys. With keys (0.7, 0.8) and (1.0, 0.0), a life of 0.85 is
// halfway and gives 0.4.
float EvaluateAlpha(const std::vector<Desc::AlphaKey>& keys, float t) {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().alpha;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0f ? a.alpha + (b.alpha - a.alpha) * ((t - a.time) / span) : b.alpha;
        }
    }
    return keys.back().alpha;
}

glm::vec3 EvaluateColour(const std::vector<Desc::ColourKey>& keys, float t) {
    // White is the neutral tint, since the result is multiplied with the start colour.
    if (keys.empty()) return glm::vec3(1.0f);
    if (t <= keys.front().time) return keys.front().colour;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0f ? glm::mix(a.colour, b.colour, (t - a.time) / span) : b.colour;
        }
    }
    return keys.back().colour;
}

// Evenly spread over the unit sphere: equal slices of z cover equal areas, so z is drawn uniformly
// and the circle at that height follows, for example z = 0.6 gives radius 0.8. The max() keeps
// rounding from passing a negative number to sqrt.
glm::vec3 RandomDirection(SeededRandom& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
    // The axis must have unit length. Near the Y axis the usual helper would be almost parallel to
    // it and the cross product almost zero, which cannot be normalised, so X takes over.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSystemDesc description, std::optional<std::uint32_t> seed)
    : desc(std::move(description)) {
    desc.Validate();
    // An explicit seed wins over the one in the description.
    const std::uint32_t effective = seed ? *seed : desc.seed;
    random = std::make_unique<SeededRandom>(effective);
    for (std::size_t i = 0; i < desc.children.size(); ++i) {
        // The child's index goes into its seed, so siblings with equal descriptions do not simply
        // share one; the parent's seed goes in too, so reseeding the parent reseeds the whole
        // tree.
        const std::uint32_t childSeed =
            detail::MixSeed(effective, static_cast<std::uint32_t>(i) + 1u) ^ desc.children[i].seed;
        children.push_back(std::make_unique<ParticleSystem>(desc.children[i], childSeed));
    }
    // Reserves for the cap, but for no more than 4096, so a huge limit costs no memory up front;
    // beyond that the arrays grow as needed.
    particles.reserve(static_cast<std::size_t>(std::min(desc.maxParticles, 4096)));
    motion.reserve(particles.capacity());
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::SetTransform(glm::vec3 position, glm::quat rotation) {
    emitterPosition = position;
    emitterRotation = glm::normalize(rotation);
    // Local-space particles ride along with the emitter, so their world positions are recomputed
    // here. World-space ones keep theirs.
    if (!desc.worldSpace) {
        for (std::size_t i = 0; i < particles.size(); ++i)
            particles[i].position = ToWorld(motion[i].position);
    }
    for (auto& child : children) child->SetTransform(position, rotation);
}

void ParticleSystem::SetGravity(glm::vec3 value) {
    gravity = value;
    for (auto& child : children) child->SetGravity(value);
}

void ParticleSystem::Play() {
    if (!playing) {
        playing = true;
        time = 0.0f;
        delayLeft = desc.startDelay;
        emitCarry = 0.0f;
    }
    for (auto& child : children) child->Play();
}

// Without clear, emission ends but living particles play out their lives as long as Simulate() is
// called.
void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) {
        particles.clear();
        motion.clear();
    }
    for (auto& child : children) child->Stop(clear);
}

// Removes the particles but leaves the emission clock running, so a playing system goes on
// emitting.
void ParticleSystem::Clear() {
    particles.clear();
    motion.clear();
    for (auto& child : children) child->Clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing || !particles.empty()) return true;
    if (!withChildren) return false;
    return std::any_of(children.begin(), children.end(), [](const auto& c) { return c->IsAlive(true); });
}

void ParticleSystem::CollectParticles(std::vector<Particle>& out, bool withChildren) const {
    out.insert(out.end(), particles.begin(), particles.end());
    if (!withChildren) return;
    for (const auto& child : children) child->CollectParticles(out, true);
}

void ParticleSystem::AddChild(std::unique_ptr<ParticleSystem> child) {
    if (!child) throw std::invalid_argument("ParticleSystem::AddChild: the child is empty");
    // Brings the child in line with the parent before it joins: later updates reach it through the
    // child list, but earlier ones would be missed.
    child->SetTransform(emitterPosition, emitterRotation);
    child->SetGravity(gravity);
    if (playing) child->Play();
    children.push_back(std::move(child));
}

glm::vec3 ParticleSystem::ToWorld(glm::vec3 p) const {
    return desc.worldSpace ? p : emitterPosition + emitterRotation * p;
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

// The k-th particle is ageStep younger than the one before it, with ages held at zero or above.
// The order of the random draws is part of the result: adding or moving one changes the later
// particles for the same seed.
void ParticleSystem::Spawn(int count, float firstAge, float ageStep) {
    for (int k = 0; k < count; ++k) {
        // At the cap the rest of the request is dropped, not postponed.
        if (static_cast<int>(particles.size()) >= desc.maxParticles) return;
        SeededRandom& r = *random;
        Particle p;
        Motion m{};
        p.sprite = desc.sprite;
        p.age = std::max(0.0f, firstAge - ageStep * static_cast<float>(k));
        p.lifetime = r.Range(desc.startLifetime.min, desc.startLifetime.max);
        const float speed = r.Range(desc.startSpeed.min, desc.startSpeed.max);
        m.startSize = r.Range(desc.startSize.min, desc.startSize.max);
        p.rotation = r.Range(desc.startRotation.min, desc.startRotation.max);
        m.angularVelocity = r.Range(desc.angularVelocity.min, desc.angularVelocity.max);
        const auto& c = desc.startColour;
        if (!c.palette.empty()) {
            m.startColour = c.palette[r.Next() % c.palette.size()];
        } else {
            // Equal colours skip the draw, so giving this range a width also shifts the random
            // values that follow.
            m.startColour = c.min == c.max ? c.min : glm::mix(c.min, c.max, r.Unit());
        }

        glm::vec3 local{0.0f};
        glm::vec3 dir{0.0f, 1.0f, 0.0f};
        const auto& shape = desc.shape;
        switch (shape.kind) {
            case Desc::ShapeKind::Point:
                dir = RandomDirection(r);
                break;
            case Desc::ShapeKind::Sphere:
                dir = RandomDirection(r);
                // The cube root spreads points evenly through the volume: half the radius encloses
                // an eighth of the ball, and a draw of 0.125 gives exactly half. Particles fly
                // outward from the centre.
                local = dir * (shape.radius * std::cbrt(r.Unit()));
                break;
            case Desc::ShapeKind::Cone: {
                const glm::vec3 axis = glm::normalize(shape.direction);
                glm::vec3 u, v;
                Basis(axis, u, v);
                // The square root does the same for a disc: a draw of 0.25 gives half the radius,
                // which encloses a quarter of the area.
                const float radius = shape.radius * std::sqrt(r.Unit());
                const float around = r.Range(0.0f, glm::two_pi<float>());
                local = (u * std::cos(around) + v * std::sin(around)) * radius;
                // Uniform over the cap's solid angle, not over the angle, so the cone does not bunch at its
                // axis.
                const float cosMax = std::cos(glm::radians(shape.angle));
                // For a 35 degree cone cosMax is about 0.819, so a draw of 0.5 gives 0.910, or
                // about 25 degrees, well past half the angle.
                const float cosT = 1.0f - r.Unit() * (1.0f - cosMax);
                const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
                const float phi = r.Range(0.0f, glm::two_pi<float>());
                dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
                break;
            }
            case Desc::ShapeKind::Box:
                // The box holds full edge lengths, centred on the emitter, and the braces fix the
                // draw order as x, y, z.
                local = {(r.Unit() - 0.5f) * shape.box.x, (r.Unit() - 0.5f) * shape.box.y,
                         (r.Unit() - 0.5f) * shape.box.z};
                dir = glm::normalize(shape.direction);
                break;
        }
        local += shape.offset;
        // World-space particles take the emitter's pose once, at birth. Local ones stay in the
        // emitter's frame and are converted by ToWorld().
        if (desc.worldSpace) {
            m.position = emitterPosition + emitterRotation * local;
            m.velocity = emitterRotation * dir * speed;
        } else {
            m.position = local;
            m.velocity = dir * speed;
        }
        // On a long step a particle can be due and already expired; it is skipped after using its
        // draws. This also keeps a zero lifetime out of the division in Refresh().
        if (p.age >= p.lifetime) continue;
        // Born part-way through the step: move it on by the part of the step it has lived.
        m.position += (m.velocity + desc.constantVelocity) * p.age;
        p.rotation += m.angularVelocity * p.age;
        particles.push_back(p);
        motion.push_back(m);
        // Refresh() reads both arrays, so it has to come after both pushes.
        Refresh(particles.size() - 1);
    }
}

void ParticleSystem::Refresh(std::size_t i) {
    Particle& p = particles[i];
    const Motion& m = motion[i];
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.position = ToWorld(m.position);
    p.size = m.startSize * EvaluateCurve(desc.sizeOverLife, life);
    // Start colour and curves multiply per channel: a start alpha of 0.5 and a curve value of 0.5
    // give 0.25.
    p.colour = m.startColour *
               glm::vec4(EvaluateColour(desc.colourOverLife, life), EvaluateAlpha(desc.alphaOverLife, life));
}

void ParticleSystem::Emission(float dt) {
    if (!playing) return;
    if (delayLeft > 0.0f) {
        delayLeft -= dt;
        if (delayLeft > 0.0f) return;
        // The part of the step left after the delay still emits: 0.05 of delay and a step of 0.08
        // leave 0.03.
        dt = -delayLeft;
        delayLeft = 0.0f;
    }
    const float end = desc.duration;
    float t0 = time;
    float t1 = time + dt;
    // Each pass handles one cycle, so a long step can cover several. With a duration of 3, time
    // 2.9 and a step of 0.3, the first pass covers 2.9 to 3 and the second 0 to 0.2. Looping needs
    // a duration above zero, or t1 would never shrink.
    for (;;) {
        const bool reachesEnd = t1 >= end;
        const float segmentEnd = reachesEnd ? end : t1;
        // Rate emission: the j-th particle of this span is due when the carried fraction reaches j, i.e.
        // at t0 + (j - carry) / rate; its age is the rest of the step from then.
        const float carry = emitCarry;
        // At rate 40 with a carry of 0.5, a step of 0.05 from time 0 makes 2.5: two particles are
        // born and 0.5 is carried on. The first is due at 0.0125 and the second at 0.0375, so
        // their ages are 0.0375 and 0.0125. Without the carry, short steps would never emit.
        emitCarry += desc.rateOverTime * (segmentEnd - t0);
        const float whole = std::floor(emitCarry);
        emitCarry -= whole;
        if (whole >= 1.0f) {
            const float interval = 1.0f / desc.rateOverTime;
            const float firstDue = t0 + (1.0f - carry) * interval;
            Spawn(static_cast<int>(whole), t1 - firstDue, interval);
        }
        // A burst fires in the step whose span [t0, t1) holds its time; one at the very end of a cycle fires
        // when the cycle ends.
        for (const auto& b : desc.bursts) {
            // The half-open span keeps a burst on a step boundary from firing twice: it waits for
            // the step that starts there.
            if ((b.time >= t0 && b.time < segmentEnd) || (reachesEnd && b.time == end && b.time >= t0))
                Spawn(b.count, t1 - b.time);
        }
        if (!reachesEnd) {
            time = t1;
            return;
        }
        // A finished system just stops emitting; IsAlive() stays true until its last particle
        // dies.
        if (!desc.looping) {
            time = end;
            playing = false;
            return;
        }
        // Rebasing t1 to the new cycle keeps t1 minus the due time a correct age.
        t1 -= end;
        t0 = 0.0f;
        time = 0.0f;
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round, the test also rejects NaN. A zero step, as when time is paused,
    // leaves the system and its children untouched.
    if (!(dt > 0.0f) || std::isinf(dt)) return;
    const glm::vec3 g = gravity * desc.gravityModifier;
    // Gravity is given in world axes, but local motion is stored in the emitter's frame, so it is
    // turned back by the emitter's rotation.
    const glm::vec3 gSim = desc.worldSpace ? g : glm::inverse(emitterRotation) * g;
    // Exponential decay makes drag alone independent of the step size: with drag 2, one step of
    // 0.1 keeps 0.819 of the velocity, and so do two steps of 0.05.
    const float keep = desc.drag > 0.0f ? std::exp(-desc.drag * dt) : 1.0f;
    // The index advances just for survivors, since a removal puts an unprocessed particle in the
    // same slot.
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Swap with the last: order is not meaningful to the renderer and removal stays O(1).
            particles[i] = particles.back();
            particles.pop_back();
            // The motion array must make the same swap, or particles would take over each other's
            // velocities.
            motion[i] = motion.back();
            motion.pop_back();
            continue;
        }
        Motion& m = motion[i];
        m.velocity = (m.velocity + gSim * dt) * keep;
        // The constant velocity is added apart from the stored one, so drag and gravity do not
        // change it.
        m.position += (m.velocity + desc.constantVelocity) * dt;
        p.rotation += m.angularVelocity * dt;
        Refresh(i);
        ++i;
    }
    // Emission comes after the movement loop because Spawn() already gives new particles their
    // share of this step; the other order would advance them twice.
    Emission(dt);
    for (auto& child : children) child->Simulate(dt);
}

}  // namespace engine
