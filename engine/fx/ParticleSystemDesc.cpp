/*
 * Turns JSON into particle descriptions and back, and checks the values of a description. Reading
 * goes from from_json through Read, which takes each field through a type-checking Reader, and
 * ends in Validate, which looks at the finished values and the relations between them. Writing
 * goes from to_json through WriteDesc, whose output Read accepts. Child systems take the same
 * paths by recursion. Every rejected value ends in std::invalid_argument, and reading works on a
 * temporary, so a failed load leaves the caller's description as it was.
 */
#include "engine/fx/detail/ParticleSystemDesc.h"

#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

using ShapeKind = ParticleSystemDesc::ShapeKind;
// Used in both directions: Read looks a kind up by name, WriteDesc a name by kind. A new ShapeKind
// needs a row here, or content cannot name it and WriteDesc falls back to "Point".
constexpr std::array<std::pair<ShapeKind, std::string_view>, 4> kShapes{{
    {ShapeKind::Point, "Point"},
    {ShapeKind::Sphere, "Sphere"},
    {ShapeKind::Cone, "Cone"},
    {ShapeKind::Box, "Box"},
}};

// Shared exit for bad fields, giving for example: Particle system "Fire": field "drag" must be >=
// 0. It never returns, so callers may use the value right after their check without an else
// branch.
[[noreturn]] void Fail(const std::string& system, const std::string& field, const std::string& problem) {
    throw std::invalid_argument("Particle system \"" + system + "\": field \"" + field + "\" " + problem);
}

// ---- reading ---------------------------------------------------------------------------------------

struct Reader {
    // Name of the effect for error messages. Held by reference, so the string must outlive the
    // Reader; in Read it is a local declared just before it.
    const std::string& system;

    // The finite check comes after the conversion because a JSON number can be fine as a double
    // and too large for a float: 1e39 becomes infinity here and is refused.
    float Number(const json& j, const std::string& field) const {
        if (!j.is_number()) Fail(system, field, "must be a number");
        const float v = j.get<float>();
        if (!std::isfinite(v)) Fail(system, field, "must be finite");
        return v;
    }
    // Goes by the JSON type, not the value: 3 is accepted, while 3.0 is stored as a floating-point
    // number and refused.
    int Integer(const json& j, const std::string& field) const {
        if (!j.is_number_integer()) Fail(system, field, "must be a whole number");
        return j.get<int>();
    }
    bool Bool(const json& j, const std::string& field) const {
        if (!j.is_boolean()) Fail(system, field, "must be true or false");
        return j.get<bool>();
    }
    std::string Text(const json& j, const std::string& field) const {
        if (!j.is_string()) Fail(system, field, "must be a text");
        return j.get<std::string>();
    }
    // Wants exactly N elements, neither fewer nor more. A bad element is reported under the name
    // of the whole array, without its index.
    template <int N>
    std::array<float, N> Numbers(const json& j, const std::string& field) const {
        if (!j.is_array() || j.size() != N)
            Fail(system, field, "must be an array of " + std::to_string(N) + " numbers");
        std::array<float, N> out{};
        for (int i = 0; i < N; ++i) out[i] = Number(j[static_cast<std::size_t>(i)], field);
        return out;
    }
    glm::vec3 Vec3(const json& j, const std::string& field) const {
        const auto a = Numbers<3>(j, field);
        return {a[0], a[1], a[2]};
    }
    // Three numbers make an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1). Anything else goes to
    // the four-number form, so an array of two is reported as needing 4 numbers.
    glm::vec4 Colour(const json& j, const std::string& field) const {
        if (j.is_array() && j.size() == 3) {
            const auto a = Numbers<3>(j, field);
            return {a[0], a[1], a[2], 1.0f};
        }
        const auto a = Numbers<4>(j, field);
        return {a[0], a[1], a[2], a[3]};
    }
    // Catches misspelt keys that would otherwise be silently ignored. It also makes sure that j is
    // an object, which the contains and at calls after it rely on.
    void OnlyKeys(const json& j, const std::string& field,
                  std::initializer_list<std::string_view> keys) const {
        if (!j.is_object()) Fail(system, field, "must be an object");
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (auto k : keys) known = known || key == k;
            // At the top level field is empty and the key stands alone, as in "duration"; nested
            // keys get their path, as in "shape.radius".
            if (!known)
                Fail(system, field.empty() ? key : std::string(field).append(".").append(key),
                     "is not a known field");
        }
    }
    // Accepts a bare number for a constant or an object with both ends. Giving one end is an
    // error, not a mix with the old range. Whether min exceeds max is left to CheckRange.
    ParticleSystemDesc::Range Range(const json& j, const std::string& field) const {
        if (j.is_number()) return ParticleSystemDesc::Range::Constant(Number(j, field));
        OnlyKeys(j, field, {"min", "max"});
        if (!j.contains("min") || !j.contains("max")) Fail(system, field, "needs both \"min\" and \"max\"");
        return {Number(j.at("min"), field + ".min"), Number(j.at("max"), field + ".max")};
    }
    // Accepts one colour as an array, or an object with a min and max pair, a palette, or both.
    // The result starts fresh, so an object with only a palette does not keep the min and max the
    // description had before.
    ParticleSystemDesc::ColourRange ColourRange(const json& j, const std::string& field) const {
        ParticleSystemDesc::ColourRange out;
        if (j.is_array()) {
            out.min = out.max = Colour(j, field);
            return out;
        }
        OnlyKeys(j, field, {"min", "max", "palette"});
        if (j.contains("palette")) {
            // An empty palette means "no palette" in the description, which content expresses by
            // leaving the key out; an explicit empty array is therefore refused.
            const json& p = j.at("palette");
            if (!p.is_array() || p.empty())
                Fail(system, field + ".palette", "must be a non-empty array of colours");
            for (const json& c : p) out.palette.push_back(Colour(c, field + ".palette"));
        }
        // True when exactly one of the two is present, which is an error even beside a palette.
        // After this line, finding "min" is enough to know that "max" is there.
        if (j.contains("min") != j.contains("max")) Fail(system, field, "needs both \"min\" and \"max\"");
        if (j.contains("min")) {
            out.min = Colour(j.at("min"), field + ".min");
            out.max = Colour(j.at("max"), field + ".max");
        } else if (out.palette.empty()) {
            Fail(system, field, "needs \"min\" and \"max\" or a \"palette\"");
        }
        return out;
    }
    // Builds a new list, so the caller's old keys are replaced, not extended, and an empty array
    // clears them. Order is kept as written; CheckKeys later judges the times.
    template <class Key, class F>
    std::vector<Key> Keys(const json& j, const std::string& field, F readOne) const {
        if (!j.is_array()) Fail(system, field, "must be an array of keys");
        std::vector<Key> out;
        for (const json& k : j) out.push_back(readOne(k));
        return out;
    }
};

// Lays j over d: fields whose keys are absent keep the value d came with. It checks types and
// names, while most limits on values wait for Validate. A throw can leave d half changed, which is
// why from_json passes a temporary.
void Read(const json& j, ParticleSystemDesc& d) {
    if (!j.is_object()) throw std::invalid_argument("Particle system: the description must be a JSON object");
    // Fetched before anything else so that even an unknown key is reported with the effect's name.
    // A name that is not a string gives "" here and is refused by the Text call below.
    const std::string system =
        j.contains("name") && j.at("name").is_string() ? j.at("name").get<std::string>() : "";
    const Reader r{system};
    r.OnlyKeys(j, "",
               {"name",
                "duration",
                "looping",
                "playOnAwake",
                "startDelay",
                "rateOverTime",
                "bursts",
                "startLifetime",
                "startSpeed",
                "startSize",
                "startColour",
                "startRotation",
                "angularVelocity",
                "shape",
                "gravityModifier",
                "constantVelocity",
                "drag",
                "sizeOverLife",
                "colourOverLife",
                "alphaOverLife",
                "maxParticles",
                "worldSpace",
                "sprite",
                "seed",
                "children"});
    auto has = [&j](const char* key) { return j.contains(key); };
    if (has("name")) d.name = r.Text(j.at("name"), "name");
    if (has("duration")) d.duration = r.Number(j.at("duration"), "duration");
    if (has("looping")) d.looping = r.Bool(j.at("looping"), "looping");
    if (has("playOnAwake")) d.playOnAwake = r.Bool(j.at("playOnAwake"), "playOnAwake");
    if (has("startDelay")) d.startDelay = r.Number(j.at("startDelay"), "startDelay");
    if (has("rateOverTime")) d.rateOverTime = r.Number(j.at("rateOverTime"), "rateOverTime");
    if (has("bursts")) {
        // Each burst starts from the defaults of Burst, so either key may be left out.
        d.bursts = r.Keys<ParticleSystemDesc::Burst>(j.at("bursts"), "bursts", [&r](const json& k) {
            r.OnlyKeys(k, "bursts", {"time", "count"});
            ParticleSystemDesc::Burst b;
            if (k.contains("time")) b.time = r.Number(k.at("time"), "bursts.time");
            if (k.contains("count")) b.count = r.Integer(k.at("count"), "bursts.count");
            return b;
        });
    }
    if (has("startLifetime")) d.startLifetime = r.Range(j.at("startLifetime"), "startLifetime");
    if (has("startSpeed")) d.startSpeed = r.Range(j.at("startSpeed"), "startSpeed");
    if (has("startSize")) d.startSize = r.Range(j.at("startSize"), "startSize");
    if (has("startColour")) d.startColour = r.ColourRange(j.at("startColour"), "startColour");
    if (has("startRotation")) d.startRotation = r.Range(j.at("startRotation"), "startRotation");
    if (has("angularVelocity")) d.angularVelocity = r.Range(j.at("angularVelocity"), "angularVelocity");
    // Unlike ranges and key lists, the shape is merged field by field: {"radius": 2} changes the
    // radius and leaves kind, angle and the rest of d.shape alone.
    if (has("shape")) {
        const json& s = j.at("shape");
        r.OnlyKeys(s, "shape", {"kind", "radius", "angle", "box", "offset", "direction"});
        if (s.contains("kind")) {
            const std::string kind = r.Text(s.at("kind"), "shape.kind");
            bool found = false;
            for (const auto& [k, name] : kShapes) {
                // The match is exact, including case: "Cone" is found, "cone" is an unknown shape.
                if (name == kind) {
                    d.shape.kind = k;
                    found = true;
                }
            }
            if (!found) Fail(system, "shape.kind", "has the unknown shape \"" + kind + "\"");
        }
        if (s.contains("radius")) d.shape.radius = r.Number(s.at("radius"), "shape.radius");
        if (s.contains("angle")) d.shape.angle = r.Number(s.at("angle"), "shape.angle");
        if (s.contains("box")) d.shape.box = r.Vec3(s.at("box"), "shape.box");
        if (s.contains("offset")) d.shape.offset = r.Vec3(s.at("offset"), "shape.offset");
        if (s.contains("direction")) d.shape.direction = r.Vec3(s.at("direction"), "shape.direction");
    }
    if (has("gravityModifier")) d.gravityModifier = r.Number(j.at("gravityModifier"), "gravityModifier");
    if (has("constantVelocity")) d.constantVelocity = r.Vec3(j.at("constantVelocity"), "constantVelocity");
    if (has("drag")) d.drag = r.Number(j.at("drag"), "drag");
    if (has("sizeOverLife")) {
        d.sizeOverLife =
            r.Keys<ParticleSystemDesc::CurveKey>(j.at("sizeOverLife"), "sizeOverLife", [&r](const json& k) {
                r.OnlyKeys(k, "sizeOverLife", {"time", "value"});
                ParticleSystemDesc::CurveKey key;
                if (k.contains("time")) key.time = r.Number(k.at("time"), "sizeOverLife.time");
                if (k.contains("value")) key.value = r.Number(k.at("value"), "sizeOverLife.value");
                return key;
            });
    }
    if (has("colourOverLife")) {
        d.colourOverLife = r.Keys<ParticleSystemDesc::ColourKey>(
            j.at("colourOverLife"), "colourOverLife", [&r](const json& k) {
                r.OnlyKeys(k, "colourOverLife", {"time", "colour"});
                ParticleSystemDesc::ColourKey key;
                if (k.contains("time")) key.time = r.Number(k.at("time"), "colourOverLife.time");
                // Three numbers only: a fourth for alpha is refused here, since alpha over life
                // has its own list of keys.
                if (k.contains("colour")) key.colour = r.Vec3(k.at("colour"), "colourOverLife.colour");
                return key;
            });
    }
    if (has("alphaOverLife")) {
        d.alphaOverLife =
            r.Keys<ParticleSystemDesc::AlphaKey>(j.at("alphaOverLife"), "alphaOverLife", [&r](const json& k) {
                r.OnlyKeys(k, "alphaOverLife", {"time", "alpha"});
                ParticleSystemDesc::AlphaKey key;
                if (k.contains("time")) key.time = r.Number(k.at("time"), "alphaOverLife.time");
                if (k.contains("alpha")) key.alpha = r.Number(k.at("alpha"), "alphaOverLife.alpha");
                return key;
            });
    }
    if (has("maxParticles")) d.maxParticles = r.Integer(j.at("maxParticles"), "maxParticles");
    if (has("worldSpace")) d.worldSpace = r.Bool(j.at("worldSpace"), "worldSpace");
    if (has("sprite")) {
        const std::string sprite = r.Text(j.at("sprite"), "sprite");
        const auto kind = SpriteKindFromName(sprite);
        if (!kind) Fail(system, "sprite", "has the unknown sprite \"" + sprite + "\"");
        d.sprite = *kind;
    }
    if (has("seed")) {
        const json& s = j.at("seed");
        // The library keeps signed and unsigned integers apart. Parsed text gives unsigned for
        // non-negative numbers, but a tree built in code from an int holds a signed one, so a
        // signed value >= 0 is accepted too.
        if (!s.is_number_unsigned() && !(s.is_number_integer() && s.get<long long>() >= 0))
            Fail(system, "seed", "must be a whole number >= 0");
        const auto v = s.get<unsigned long long>();
        // Tested on the wide value before the cast, which would wrap: 4294967295 is the largest
        // seed accepted, and 4294967296 would turn into 0.
        if (v > 0xffffffffULL) Fail(system, "seed", "must fit in 32 bits");
        d.seed = static_cast<std::uint32_t>(v);
    }
    if (has("children")) {
        const json& c = j.at("children");
        if (!c.is_array()) Fail(system, "children", "must be an array of particle systems");
        // The given list replaces the children d had; they are not merged one by one.
        d.children.clear();
        for (const json& child : c) {
            // Each child starts from the defaults and inherits nothing from its parent. It is not
            // validated here, because Validate on the root walks down to it.
            ParticleSystemDesc desc;
            Read(child, desc);
            d.children.push_back(std::move(desc));
        }
    }
}

// ---- writing ---------------------------------------------------------------------------------------

json Write(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json Write(glm::vec4 v) {
    return json::array({v.x, v.y, v.z, v.w});
}
// A range with equal ends shrinks to a bare number, so {2, 2} is written as 2, a form
// Reader::Range also takes.
json Write(const ParticleSystemDesc::Range& r) {
    if (r.min == r.max) return r.min;
    return json{{"min", r.min}, {"max", r.max}};
}
// Without a palette, equal ends shrink to a single four-number array. With one, min and max are
// written as well, so that reading back restores all three members.
json Write(const ParticleSystemDesc::ColourRange& c) {
    if (c.palette.empty() && c.min == c.max) return Write(c.min);
    json out = json::object();
    if (!c.palette.empty()) {
        json p = json::array();
        for (const auto& colour : c.palette) p.push_back(Write(colour));
        out["palette"] = p;
    }
    out["min"] = Write(c.min);
    out["max"] = Write(c.max);
    return out;
}

// Writes every field, defaults included, so the result does not change meaning if a default does.
// Whatever j held before is discarded.
void WriteDesc(json& j, const ParticleSystemDesc& d) {
    j = json::object();
    j["name"] = d.name;
    j["duration"] = d.duration;
    j["looping"] = d.looping;
    j["playOnAwake"] = d.playOnAwake;
    j["startDelay"] = d.startDelay;
    j["rateOverTime"] = d.rateOverTime;
    // Started as an array on purpose: with no bursts a plain json value would stay null, which
    // Reader::Keys refuses, while [] reads back as an empty list. The other lists below do the
    // same.
    json bursts = json::array();
    for (const auto& b : d.bursts) bursts.push_back({{"time", b.time}, {"count", b.count}});
    j["bursts"] = bursts;
    j["startLifetime"] = Write(d.startLifetime);
    j["startSpeed"] = Write(d.startSpeed);
    j["startSize"] = Write(d.startSize);
    j["startColour"] = Write(d.startColour);
    j["startRotation"] = Write(d.startRotation);
    j["angularVelocity"] = Write(d.angularVelocity);
    std::string_view kind = "Point";
    for (const auto& [k, name] : kShapes) {
        if (k == d.shape.kind) kind = name;
    }
    j["shape"] = {{"kind", kind},
                  {"radius", d.shape.radius},
                  {"angle", d.shape.angle},
                  {"box", Write(d.shape.box)},
                  {"offset", Write(d.shape.offset)},
                  {"direction", Write(d.shape.direction)}};
    j["gravityModifier"] = d.gravityModifier;
    j["constantVelocity"] = Write(d.constantVelocity);
    j["drag"] = d.drag;
    json size = json::array();
    for (const auto& k : d.sizeOverLife) size.push_back({{"time", k.time}, {"value", k.value}});
    j["sizeOverLife"] = size;
    json colour = json::array();
    for (const auto& k : d.colourOverLife) colour.push_back({{"time", k.time}, {"colour", Write(k.colour)}});
    j["colourOverLife"] = colour;
    json alpha = json::array();
    for (const auto& k : d.alphaOverLife) alpha.push_back({{"time", k.time}, {"alpha", k.alpha}});
    j["alphaOverLife"] = alpha;
    j["maxParticles"] = d.maxParticles;
    j["worldSpace"] = d.worldSpace;
    j["sprite"] = SpriteKindName(d.sprite);
    j["seed"] = d.seed;
    json children = json::array();
    for (const auto& child : d.children) {
        json c;
        WriteDesc(c, child);
        children.push_back(std::move(c));
    }
    j["children"] = children;
}

// ---- validation ------------------------------------------------------------------------------------

void CheckRange(const std::string& system, const char* field, const ParticleSystemDesc::Range& r,
                bool positive) {
    // Must come first: comparisons with NaN are false, so NaN would slip past the min and max test
    // below.
    if (!std::isfinite(r.min) || !std::isfinite(r.max)) Fail(system, field, "must be finite");
    if (r.min > r.max) Fail(system, field, "has min greater than max");
    // Testing min is enough, since max is known by now to be no smaller.
    if (positive && !(r.min > 0.0f)) Fail(system, field, "must be greater than 0");
}

// Key times are fractions of a particle's life and must not decrease. Equal times are allowed: 0,
// 0.5, 0.5, 1 passes, 0.5, 0.2 fails. An empty list passes.
template <class Key>
void CheckKeys(const std::string& system, const char* field, const std::vector<Key>& keys) {
    // Below any valid time, so that a first key at 0 is in order.
    float last = -1.0f;
    for (const auto& k : keys) {
        if (!(k.time >= 0.0f && k.time <= 1.0f)) Fail(system, field, "has a key time outside 0..1");
        if (k.time < last) Fail(system, field, "has key times out of order");
        last = k.time;
    }
}

}  // namespace

// Throws at the first broken rule and changes nothing. Many tests are written as !(x >= 0) instead
// of x < 0 because NaN fails every comparison and is thus refused as well.
void ParticleSystemDesc::Validate() const {
    const std::string& s = name;
    if (!(duration > 0.0f) || !std::isfinite(duration)) Fail(s, "duration", "must be a finite time > 0");
    if (!(startDelay >= 0.0f) || !std::isfinite(startDelay))
        Fail(s, "startDelay", "must be a finite time >= 0");
    if (!(rateOverTime >= 0.0f) || !std::isfinite(rateOverTime)) Fail(s, "rateOverTime", "must be >= 0");
    for (const auto& b : bursts) {
        // Relies on duration having been checked above. Both ends count: with a duration of 5, a
        // burst at 5 is allowed and one at 5.1 is not.
        if (!(b.time >= 0.0f && b.time <= duration)) Fail(s, "bursts.time", "must lie within 0..duration");
        if (b.count < 0) Fail(s, "bursts.count", "must be >= 0");
    }
    CheckRange(s, "startLifetime", startLifetime, true);
    CheckRange(s, "startSpeed", startSpeed, false);
    CheckRange(s, "startSize", startSize, false);
    CheckRange(s, "startRotation", startRotation, false);
    CheckRange(s, "angularVelocity", angularVelocity, false);
    if (!(shape.radius >= 0.0f)) Fail(s, "shape.radius", "must be >= 0");
    if (!(shape.angle >= 0.0f && shape.angle <= 90.0f))
        Fail(s, "shape.angle", "must lie within 0..90 degrees");
    if (!(shape.box.x >= 0.0f && shape.box.y >= 0.0f && shape.box.z >= 0.0f))
        Fail(s, "shape.box", "must be >= 0");
    const glm::vec3 dir = shape.direction;
    // Compares the squared length, so the direction must be longer than about 1e-6. It need not
    // have length 1: (0, 3, 0) passes.
    if (!(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z > 1e-12f))
        Fail(s, "shape.direction", "must not be zero");
    if (!(drag >= 0.0f)) Fail(s, "drag", "must be >= 0");
    if (!std::isfinite(gravityModifier)) Fail(s, "gravityModifier", "must be finite");
    CheckKeys(s, "sizeOverLife", sizeOverLife);
    CheckKeys(s, "colourOverLife", colourOverLife);
    CheckKeys(s, "alphaOverLife", alphaOverLife);
    if (maxParticles < 0) Fail(s, "maxParticles", "must be >= 0");
    // A child is held to its own values, for instance its bursts to its own duration, and errors
    // carry the child's name.
    for (const auto& child : children) child.Validate();
}

// Called by the JSON library, which finds it by name and namespace, so both must stay. Keys
// missing from j give defaults, not the values desc had; desc is assigned only once everything has
// passed.
void from_json(const json& j, ParticleSystemDesc& desc) {
    ParticleSystemDesc d;
    Read(j, d);
    d.Validate();  // authors hear about bad values when the content loads, not when the effect plays
    desc = std::move(d);
}

// Counterpart of from_json, found by the library the same way. It does not validate, so a
// description with bad values is written as it is and refused only when read back.
void to_json(json& j, const ParticleSystemDesc& desc) {
    WriteDesc(j, desc);
}

}  // namespace engine
