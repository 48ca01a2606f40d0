/*
 * Reads a controller description from JSON. ParseAnimatorController hands the root to the content
 * reader, and the ReadContent overloads cover the types below it, from the controller down to a
 * single key. They check form alone: required members, the kind of a value and the spelling of
 * enumeration names. Ranges, duplicates and references between states, parameters and transitions
 * are left to the AnimatorController constructor, so a description that parses may still be
 * refused there.
 */
#include "engine/anim/detail/AnimatorControllerDesc.h"

#include <initializer_list>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentReader.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Enumerations are written by name in these files; a wrong name lists the right ones.
template <class E, std::size_t N>
E Named(const ContentValue& value, const std::pair<const char*, E> (&names)[N], const char* what) {
    // The match is exact, including case. The list of names is gathered while searching, so an
    // unknown property "pos" is reported with (position, rotation, scale). value.Fail has to
    // throw, since no result follows it.
    const std::string text = value.As<std::string>();
    std::string known;
    for (const auto& [name, e] : names) {
        if (text == name) return e;
        known += known.empty() ? "" : ", ";
        known += name;
    }
    value.Fail("unknown " + std::string(what) + " \"" + text + "\" (" + known + ")");
}

}  // namespace

static void ReadContent(const ContentValue& value, AnimatorParameterType& type) {
    static constexpr std::pair<const char*, AnimatorParameterType> names[] = {
        {"Float", AnimatorParameterType::Float},
        {"Int", AnimatorParameterType::Int},
        {"Bool", AnimatorParameterType::Bool},
        {"Trigger", AnimatorParameterType::Trigger}};
    type = Named(value, names, "parameter type");
}

static void ReadContent(const ContentValue& value, AnimatorConditionMode& mode) {
    static constexpr std::pair<const char*, AnimatorConditionMode> names[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    mode = Named(value, names, "condition mode");
}

static void ReadContent(const ContentValue& value, TrackProperty& property) {
    static constexpr std::pair<const char*, TrackProperty> names[] = {{"position", TrackProperty::Position},
                                                                      {"rotation", TrackProperty::Rotation},
                                                                      {"scale", TrackProperty::Scale}};
    property = Named(value, names, "property");
}

static void ReadContent(const ContentValue& value, KeyEase& ease) {
    const std::string name = value.As<std::string>();
    const auto parsed = KeyEaseFromName(name);
    if (!parsed) value.Fail("unknown ease \"" + name + "\"");
    ease = *parsed;
}

static void ReadContent(ContentObject& o, Keyframe& key) {
    o.Required("time", key.time).Field("ease", key.ease);
    // The value is looked up by hand because it has two forms, and its absence must be reported
    // before it is dereferenced below.
    const auto value = o.Find("value");
    if (!value) o.Fail("value", "missing");
    // A single number is the same value on every axis.
    if (value->IsNumber()) {
        // 2 becomes (2, 2, 2), which suits a uniform scale.
        key.value = glm::vec3(value->As<float>());
    } else if (value->IsArray() && value->Size() == 3) {
        value->Read(key.value);
    } else {
        value->Fail("expected a number or [x, y, z]");
    }
}

// An empty key list gets past this reader, but the AnimatorController constructor rejects the
// track.
static void ReadContent(ContentObject& o, AnimationTrack& track) {
    o.Field("path", track.path).Required("property", track.property).Field("keys", track.keys);
}

// The JSON member is called time but holds a fraction of the clip, not seconds: 0.5 in a clip of 4
// seconds is the 2-second mark.
static void ReadContent(ContentObject& o, AnimationEventDesc& event) {
    o.Required("time", event.normalizedTime).Required("name", event.name);
}

static void ReadContent(ContentObject& o, AnimationClip& clip) {
    o.Field("loop", clip.loop)
        .Field("length", clip.length)
        .Field("tracks", clip.tracks)
        .Field("events", clip.events);
}

static void ReadContent(ContentObject& o, AnimatorParameterDesc& parameter) {
    o.Required("name", parameter.name).Required("type", parameter.type);
    if (const auto value = o.Find("default")) {
        // A default may be a number or a boolean whatever the parameter's type. The state machine
        // adapts it later, so 2.7 on an Int starts as 2 and 3 on a Bool as 1.
        parameter.defaultValue = value->IsNumber() ? value->As<float>() : (value->As<bool>() ? 1.0f : 0.0f);
    }
}

static void ReadContent(ContentObject& o, AnimatorStateDesc& state) {
    o.Required("name", state.name).Field("speed", state.speed).Field("clip", state.clip);
}

// The threshold may be left out because If and IfNot do not use it.
static void ReadContent(ContentObject& o, AnimatorConditionDesc& condition) {
    o.Required("parameter", condition.parameter)
        .Required("mode", condition.mode)
        .Field("value", condition.threshold);
}

// An exitTime left out stays an empty optional, which is different from 0: without it the
// conditions alone decide, and then there must be at least one.
static void ReadContent(ContentObject& o, AnimatorTransitionDesc& transition) {
    o.Required("from", transition.from)
        .Required("to", transition.to)
        .Field("conditions", transition.conditions)
        .Field("duration", transition.duration)
        .Field("exitTime", transition.exitTime)
        .Field("canTransitionToSelf", transition.canTransitionToSelf);
}

static void ReadContent(ContentObject& o, AnimatorControllerDesc& desc) {
    o.Field("parameters", desc.parameters)
        .Field("states", desc.states)
        .Field("defaultState", desc.defaultState)
        .Field("transitions", desc.transitions);
}

AnimatorControllerDesc ParseAnimatorController(const nlohmann::ordered_json& root, std::string source) {
    AnimatorControllerDesc desc;
    ReadContentDocument(root, std::move(source), desc);
    return desc;
}

AnimatorControllerDesc ParseAnimatorController(std::string_view json) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors become the same exception type that the controller's own checks throw, so
        // a caller need not know the JSON library.
        throw std::invalid_argument(std::string("animator controller: malformed JSON: ") + e.what());
    }
    return ParseAnimatorController(root);
}

}  // namespace engine
