#include "engine/anim/detail/AnimatorControllerDesc.h"

#include <initializer_list>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Reads one JSON object, naming the JSON path of every mistake and rejecting unknown keys (typos would
// otherwise silently fall back to defaults).
class Reader {
public:
    Reader(const Json& node, std::string path, std::initializer_list<std::string_view> allowed)
        : node(node), path(std::move(path)) {
        if (!node.is_object()) Fail(this->path, "expected an object");
        for (const auto& item : node.items()) {
            const std::string& key = item.key();
            if (!key.empty() && key.front() == '_') continue;
            bool known = false;
            for (std::string_view a : allowed) known = known || a == key;
            if (!known) Fail(this->path + "/" + key, "unknown key");
        }
    }

    [[noreturn]] static void Fail(const std::string& at, const std::string& what) {
        throw std::invalid_argument("animator controller: at " + (at.empty() ? std::string("/") : at) + ": " +
                                    what);
    }

    std::string At(std::string_view key) const { return path + "/" + std::string(key); }
    bool Has(const char* key) const { return node.contains(key) && !node.at(key).is_null(); }

    std::string Text(const char* key, bool required = false) const {
        if (!Has(key)) {
            if (required) Fail(At(key), "missing");
            return {};
        }
        if (!node.at(key).is_string()) Fail(At(key), "expected a string");
        return node.at(key).get<std::string>();
    }
    float Number(const char* key, float fallback, bool required = false) const {
        if (!Has(key)) {
            if (required) Fail(At(key), "missing");
            return fallback;
        }
        if (!node.at(key).is_number()) Fail(At(key), "expected a number");
        return node.at(key).get<float>();
    }
    bool Flag(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!node.at(key).is_boolean()) Fail(At(key), "expected true or false");
        return node.at(key).get<bool>();
    }
    const Json& List(const char* key) const {
        static const Json empty = Json::array();
        if (!Has(key)) return empty;
        if (!node.at(key).is_array()) Fail(At(key), "expected an array");
        return node.at(key);
    }
    const Json& Node(const char* key) const { return node.at(key); }

private:
    const Json& node;
    std::string path;
};

glm::vec3 Vector(const Json& value, const std::string& at) {
    if (value.is_number()) return glm::vec3(value.get<float>());
    if (!value.is_array() || value.size() != 3) Reader::Fail(at, "expected a number or [x, y, z]");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!value[static_cast<size_t>(i)].is_number()) Reader::Fail(at, "expected a number or [x, y, z]");
        v[i] = value[static_cast<size_t>(i)].get<float>();
    }
    return v;
}

AnimatorParameterType ParameterType(const std::string& text, const std::string& at) {
    if (text == "Float") return AnimatorParameterType::Float;
    if (text == "Int") return AnimatorParameterType::Int;
    if (text == "Bool") return AnimatorParameterType::Bool;
    if (text == "Trigger") return AnimatorParameterType::Trigger;
    Reader::Fail(at, "unknown parameter type \"" + text + "\" (Float, Int, Bool or Trigger)");
}

AnimatorConditionMode ConditionMode(const std::string& text, const std::string& at) {
    if (text == "If") return AnimatorConditionMode::If;
    if (text == "IfNot") return AnimatorConditionMode::IfNot;
    if (text == "Greater") return AnimatorConditionMode::Greater;
    if (text == "Less") return AnimatorConditionMode::Less;
    if (text == "Equals") return AnimatorConditionMode::Equals;
    if (text == "NotEqual") return AnimatorConditionMode::NotEqual;
    Reader::Fail(at,
                 "unknown condition mode \"" + text + "\" (If, IfNot, Greater, Less, Equals or NotEqual)");
}

TrackProperty Property(const std::string& text, const std::string& at) {
    if (text == "position") return TrackProperty::Position;
    if (text == "rotation") return TrackProperty::Rotation;
    if (text == "scale") return TrackProperty::Scale;
    Reader::Fail(at, "unknown property \"" + text + "\" (position, rotation or scale)");
}

AnimationClip Clip(const Json& node, const std::string& path) {
    Reader r(node, path, {"loop", "length", "tracks", "events"});
    AnimationClip clip;
    clip.loop = r.Flag("loop", true);
    clip.length = r.Number("length", -1.0f);
    const Json& tracks = r.List("tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = r.At("tracks") + "/" + std::to_string(i);
        Reader t(tracks[i], at, {"path", "property", "keys"});
        AnimationTrack track;
        track.path = t.Text("path");
        track.property = Property(t.Text("property", true), t.At("property"));
        const Json& keys = t.List("keys");
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string keyAt = t.At("keys") + "/" + std::to_string(k);
            Reader kr(keys[k], keyAt, {"time", "value", "ease"});
            Keyframe key;
            key.time = kr.Number("time", 0.0f, true);
            if (!kr.Has("value")) Reader::Fail(kr.At("value"), "missing");
            key.value = Vector(kr.Node("value"), kr.At("value"));
            const std::string ease = kr.Text("ease");
            if (!ease.empty()) {
                auto parsed = KeyEaseFromName(ease);
                if (!parsed) Reader::Fail(kr.At("ease"), "unknown ease \"" + ease + "\"");
                key.ease = *parsed;
            }
            track.keys.push_back(key);
        }
        clip.tracks.push_back(std::move(track));
    }
    const Json& events = r.List("events");
    for (size_t i = 0; i < events.size(); ++i) {
        Reader e(events[i], r.At("events") + "/" + std::to_string(i), {"time", "name"});
        clip.events.push_back({e.Number("time", 0.0f, true), e.Text("name", true)});
    }
    return clip;
}

}  // namespace

AnimatorControllerDesc ParseAnimatorController(const nlohmann::ordered_json& root) {
    Reader r(root, "", {"parameters", "states", "defaultState", "transitions"});
    AnimatorControllerDesc desc;
    const Json& parameters = r.List("parameters");
    for (size_t i = 0; i < parameters.size(); ++i) {
        Reader p(parameters[i], "/parameters/" + std::to_string(i), {"name", "type", "default"});
        AnimatorParameterDesc parameter;
        parameter.name = p.Text("name", true);
        parameter.type = ParameterType(p.Text("type", true), p.At("type"));
        if (p.Has("default") && p.Node("default").is_boolean()) {
            parameter.defaultValue = p.Node("default").get<bool>() ? 1.0f : 0.0f;
        } else {
            parameter.defaultValue = p.Number("default", 0.0f);
        }
        desc.parameters.push_back(std::move(parameter));
    }
    const Json& states = r.List("states");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string at = "/states/" + std::to_string(i);
        Reader s(states[i], at, {"name", "speed", "clip"});
        AnimatorStateDesc state;
        state.name = s.Text("name", true);
        state.speed = s.Number("speed", 1.0f);
        if (s.Has("clip")) state.clip = Clip(s.Node("clip"), s.At("clip"));
        desc.states.push_back(std::move(state));
    }
    desc.defaultState = r.Text("defaultState");
    const Json& transitions = r.List("transitions");
    for (size_t i = 0; i < transitions.size(); ++i) {
        Reader t(transitions[i], "/transitions/" + std::to_string(i),
                 {"from", "to", "conditions", "duration", "exitTime", "canTransitionToSelf"});
        AnimatorTransitionDesc transition;
        transition.from = t.Text("from", true);
        transition.to = t.Text("to", true);
        transition.duration = t.Number("duration", 0.25f);
        if (t.Has("exitTime")) transition.exitTime = t.Number("exitTime", 0.0f);
        transition.canTransitionToSelf = t.Flag("canTransitionToSelf", false);
        const Json& conditions = t.List("conditions");
        for (size_t c = 0; c < conditions.size(); ++c) {
            Reader cr(conditions[c], t.At("conditions") + "/" + std::to_string(c),
                      {"parameter", "mode", "value"});
            AnimatorConditionDesc condition;
            condition.parameter = cr.Text("parameter", true);
            condition.mode = ConditionMode(cr.Text("mode", true), cr.At("mode"));
            condition.threshold = cr.Number("value", 0.0f);
            transition.conditions.push_back(std::move(condition));
        }
        desc.transitions.push_back(std::move(transition));
    }
    return desc;
}

AnimatorControllerDesc ParseAnimatorController(std::string_view json) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw std::invalid_argument(std::string("animator controller: malformed JSON: ") + e.what());
    }
    return ParseAnimatorController(root);
}

}  // namespace engine
