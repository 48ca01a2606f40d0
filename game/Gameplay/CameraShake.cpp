#include "game/Gameplay/detail/CameraShake.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/resources/SettingsAs.h"

namespace game {

namespace {

template <class Json>
void ReadNoise(const Json& json, CameraNoise& noise) {
    if (!json.is_object()) throw std::invalid_argument("a camera noise is a JSON object");
    for (const auto& [key, value] : json.items()) {
        if (key.starts_with("_")) continue;
        if (key == "amplitudeGain") {
            noise.amplitudeGain = value.template get<float>();
        } else if (key == "frequencyGain") {
            noise.frequencyGain = value.template get<float>();
        } else if (key == "shakeNoise") {
            noise.shakeNoise =
                CameraNoiseProfileNamed(value.is_null() ? std::string() : value.template get<std::string>());
        } else {
            throw std::invalid_argument("unknown camera noise key \"" + key +
                                        "\" (amplitudeGain, frequencyGain, shakeNoise)");
        }
    }
}

}  // namespace

std::shared_ptr<const engine::NoiseSettings> CameraNoiseProfileNamed(const std::string& name) {
    if (name.empty() || name == "None") return nullptr;
    if (name == "Shake6D")
        return std::make_shared<const engine::NoiseSettings>(engine::NoiseSettings::Shake6D());
    throw std::invalid_argument("unknown noise profile \"" + name + "\" (None, Shake6D)");
}

void from_json(const nlohmann::json& json, CameraNoise& noise) {
    ReadNoise(json, noise);
}
void from_json(const nlohmann::ordered_json& json, CameraNoise& noise) {
    ReadNoise(json, noise);
}

CameraShake LoadCameraShake(engine::Resources& resources, std::string_view path) {
    const std::string source(path);
    const nlohmann::ordered_json json = resources.LoadSettings(path);
    CameraShake shake;
    for (const auto& [key, value] : json.items()) {
        if (key.starts_with("_")) continue;
        try {
            if (key == "type") {
                shake.type = static_cast<CameraShakeType>(value.get<std::int32_t>());
            } else if (key == "transitionTime") {
                shake.transitionTime = value.get<float>();
            } else if (key == "duration") {
                shake.duration = value.get<float>();
            } else if (key == "noise") {
                if (value.is_string()) {
                    // A path to a noise asset: several shakes may share one.
                    shake.noise = std::make_shared<const CameraNoise>(
                        engine::LoadSettingsAs<CameraNoise>(resources, value.get<std::string>()));
                } else if (!value.is_null()) {
                    CameraNoise inlineNoise;
                    ReadNoise(value, inlineNoise);
                    shake.noise = std::make_shared<const CameraNoise>(std::move(inlineNoise));
                }
            } else {
                throw std::invalid_argument(
                    "unknown camera shake key (type, noise, transitionTime, duration)");
            }
        } catch (const engine::ResourceError&) {
            throw;
        } catch (const std::exception& e) {
            throw engine::ResourceError(source, "/" + key, e.what());
        }
    }
    if (!(shake.transitionTime >= 0.0f) || !(shake.duration >= 0.0f))
        throw engine::ResourceError(source, "", "transitionTime and duration are seconds, not negative");
    return shake;
}

}  // namespace game
