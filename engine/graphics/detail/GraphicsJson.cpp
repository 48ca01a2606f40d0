/*
 * Turns parsed JSON into colours, mesh descriptions, camera blends and noise profiles. The object
 * readers start from defaults and then overwrite them key by key, so absent keys keep their
 * default. Unknown keys, shapes and styles throw std::invalid_argument with the accepted names in
 * the message, which makes a typo in content fail loudly. Keys starting with an underscore are
 * skipped whatever they hold. Colours inside a mesh go through the same ReadColour as standalone
 * ones.
 */
#include "engine/graphics/detail/GraphicsJson.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/resources/JsonGlm.h"

namespace engine::detail {

namespace {

// Returns -1 for a character that is not a hex digit, which ParseHex tests before it combines two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

glm::vec4 ParseHex(std::string_view text) {
    // Besides the form, this length check protects the loop below: with 7 or 9 characters, every
    // pair starting at an odd index has its second digit, and at most four channels are written.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        throw std::invalid_argument("a colour text is \"#RRGGBB\" or \"#RRGGBBAA\", not \"" +
                                    std::string(text) + "\"");
    }
    // Starting from ones makes alpha opaque when the text has only six digits.
    glm::vec4 out{1.0f};
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("\"" + std::string(text) + "\" is not a hex colour");
        // For "#FF8000", FF gives 15 * 16 + 15 = 255 and so 1.0, 80 gives 128 / 255, about 0.502,
        // and 00 gives 0.
        out[static_cast<glm::length_t>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return out;
}

}  // namespace

glm::vec4 ReadColour(const nlohmann::ordered_json& value) {
    if (value.is_string()) return ParseHex(value.get<std::string>());
    // Array components are taken as they are, with no clamping to 0..1, so values above 1 pass
    // through.
    if (value.is_array() && value.size() == 3) return glm::vec4(value.get<glm::vec3>(), 1.0f);
    if (value.is_array() && value.size() == 4) return value.get<glm::vec4>();
    throw std::invalid_argument("a colour is \"#RRGGBB\", [r, g, b] or [r, g, b, a]");
}

glm::vec3 ReadColour3(const nlohmann::ordered_json& value) {
    return glm::vec3(ReadColour(value));
}

// The shape is looked up first and its defaults filled in before the loop, so the order of keys in
// the JSON does not matter. For {"radius": 2, "shape": "Sphere"}, Sphere(0.5f) is built and its
// radius then becomes 2.
MeshDesc ReadMeshDesc(const nlohmann::ordered_json& value) {
    if (!value.is_object()) throw std::invalid_argument("a mesh is an object {\"shape\": ..., ...}");
    const auto shapeIt = value.find("shape");
    if (shapeIt == value.end() || !shapeIt->is_string()) {
        throw std::invalid_argument(
            "a mesh needs a \"shape\": Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus or Plane");
    }
    const std::string shape = shapeIt->get<std::string>();
    MeshDesc desc;
    if (shape == "Box") {
        desc = MeshDesc::Box(glm::vec3(1.0f));
    } else if (shape == "RoundedBox") {
        desc = MeshDesc::RoundedBox(glm::vec3(1.0f), 0.1f);
    } else if (shape == "Sphere") {
        desc = MeshDesc::Sphere(0.5f);
    } else if (shape == "Capsule") {
        desc = MeshDesc::Capsule(0.5f, 2.0f);
    } else if (shape == "Cylinder") {
        desc = MeshDesc::Cylinder(0.5f, 1.0f);
    } else if (shape == "Cone") {
        desc = MeshDesc::Cone(0.5f, 1.0f);
    } else if (shape == "Torus") {
        desc = MeshDesc::Torus(0.5f, 0.15f);
    } else if (shape == "Plane") {
        desc = MeshDesc::Plane(1.0f, 1.0f);
    } else {
        throw std::invalid_argument("unknown mesh shape \"" + shape +
                                    "\" (Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane)");
    }
    // Keys are not matched against the shape: a "height" on a Sphere is stored without complaint.
    // Numbers are not range-checked here, and a value of the wrong JSON type throws from get.
    for (const auto& [key, v] : value.items()) {
        if (key == "shape" || key.starts_with("_")) continue;
        if (key == "size") {
            desc.size = v.get<glm::vec3>();
        } else if (key == "radius") {
            desc.radius = v.get<float>();
        } else if (key == "height") {
            desc.height = v.get<float>();
        } else if (key == "segments") {
            desc.segments = v.get<int>();
        } else if (key == "rings") {
            desc.rings = v.get<int>();
        } else if (key == "arc") {
            desc.arc = v.get<float>();
        } else if (key == "bottomColour") {
            desc.bottomColour = ReadColour(v);
        } else if (key == "topColour") {
            desc.topColour = ReadColour(v);
        } else {
            throw std::invalid_argument(
                "unknown mesh key \"" + key +
                "\" (size, radius, height, segments, rings, arc, bottomColour, topColour)");
        }
    }
    return desc;
}

CameraBrain::Blend ReadBlend(const nlohmann::ordered_json& value) {
    using Style = CameraBrain::BlendStyle;
    if (!value.is_object())
        throw std::invalid_argument("a blend is an object {\"style\": ..., \"time\": ...}");
    CameraBrain::Blend blend;
    for (const auto& [key, v] : value.items()) {
        if (key.starts_with("_")) continue;
        if (key == "time") {
            blend.time = v.get<float>();
            // Written as a negated comparison so that NaN is rejected too; "blend.time < 0.0f"
            // would let it through.
            if (!(blend.time >= 0.0f)) throw std::invalid_argument("a blend time is not negative");
        } else if (key == "style") {
            // A new style needs a row here, a larger array size and its name in the error message
            // below.
            static constexpr std::array<std::pair<std::string_view, Style>, 5> styles{
                {{"Cut", Style::Cut},
                 {"EaseInOut", Style::EaseInOut},
                 {"EaseIn", Style::EaseIn},
                 {"EaseOut", Style::EaseOut},
                 {"Linear", Style::Linear}}};
            const std::string name = v.get<std::string>();
            bool found = false;
            for (const auto& [styleName, style] : styles) {
                if (styleName == name) {
                    blend.style = style;
                    found = true;
                }
            }
            if (!found) {
                throw std::invalid_argument("unknown blend style \"" + name +
                                            "\" (Cut, EaseInOut, EaseIn, EaseOut, Linear)");
            }
        } else {
            throw std::invalid_argument("unknown blend key \"" + key + "\" (style, time)");
        }
    }
    return blend;
}

std::shared_ptr<const NoiseSettings> NoiseProfileNamed(const std::string& name) {
    // Null is a valid result meaning no noise, so callers must not treat it as a failure; unknown
    // names throw instead.
    if (name == "None" || name.empty()) return nullptr;
    // Each call builds its own settings object, so two cameras asking for the same name do not
    // share one.
    if (name == "Shake6D") return std::make_shared<const NoiseSettings>(NoiseSettings::Shake6D());
    throw std::invalid_argument("unknown noise profile \"" + name + "\" (None, Shake6D)");
}

}  // namespace engine::detail
