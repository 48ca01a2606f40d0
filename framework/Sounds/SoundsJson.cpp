// Reading the sound module's content types from settings assets and component fields.
#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/Sounds/Audio.h"
#include "framework/Sounds/detail/AdvancedVibration.h"
#include "framework/Sounds/detail/ClipLibrary.h"
#include "framework/Sounds/detail/ContinuousVibration.h"
#include "framework/Sounds/detail/Music.h"
#include "framework/Sounds/detail/SoundSettings.h"
#include "framework/Sounds/detail/SoundsAvailabilitySettings.h"
#include "framework/Sounds/detail/Vibration.h"

namespace corvela {
namespace {

template <class Json, class T>
void Read(const Json& json, const char* name, T& out) {
    auto it = json.find(name);
    if (it != json.end() && !it->is_null()) it->get_to(out);
}

template <class Json>
std::shared_ptr<const engine::AudioClip> ReadClip(const Json& json) {
    auto it = json.find("clip");
    if (it == json.end() || it->is_null()) return nullptr;
    const auto name = it->template get<std::string>();
    if (name.empty()) return nullptr;
    return detail::ClipByName(name);
}

template <class Json>
void ReadAvailability(const Json& json, SoundsAvailabilitySettings& s) {
    Read(json, "musicEnabled", s.musicEnabled);
    Read(json, "soundEnabled", s.soundEnabled);
    Read(json, "vibrationEnabled", s.vibrationEnabled);
}

template <class Json>
void ReadAudio(const Json& json, Audio& a) {
    a.clip = ReadClip(json);
    Read(json, "minPitch", a.minPitch);
    Read(json, "maxPitch", a.maxPitch);
    Read(json, "volume", a.volume);
}

template <class Json>
void ReadMusic(const Json& json, Music& m) {
    m.clip = ReadClip(json);
    Read(json, "volume", m.volume);
}

template <class Json>
void ReadVibration(const Json& json, Vibration& v) {
    Read(json, "intensity", v.intensity);
    Read(json, "sharpness", v.sharpness);
}

template <class Json>
void ReadContinuous(const Json& json, ContinuousVibration& v) {
    ReadVibration(json, v);
    Read(json, "duration", v.duration);
}

template <class Json>
void ReadAdvanced(const Json& json, AdvancedVibration& v) {
    Read(json, "AHAPFile", v.AHAPFile);
    if (auto it = json.find("waveFormAsset"); it != json.end() && it->is_object()) {
        Read(*it, "pattern", v.waveFormAsset.pattern);
        Read(*it, "amplitudes", v.waveFormAsset.amplitudes);
    }
    if (auto it = json.find("rumbleWaveFormAsset"); it != json.end() && it->is_object()) {
        Read(*it, "pattern", v.rumbleWaveFormAsset.pattern);
        Read(*it, "lowFrequency", v.rumbleWaveFormAsset.lowFrequency);
        Read(*it, "highFrequency", v.rumbleWaveFormAsset.highFrequency);
    }
}

template <class Json>
void ReadSettings(const Json& json, SoundSettings& s) {
    Read(json, "iosDefaultSettings", s.iosDefaultSettings);
    Read(json, "androidDefaultSettings", s.androidDefaultSettings);
    Read(json, "music", s.music);
    Read(json, "tap", s.tap);
    Read(json, "tapVibro", s.tapVibro);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

template <class Json>
void ReadPreset(const Json& json, engine::HapticPreset& type) {
    constexpr int count = 10;
    if (json.is_number_integer()) {
        const auto number = json.template get<long long>();
        if (number < 0 || number >= count)
            throw std::invalid_argument("haptic type " + std::to_string(number) + " is not between 0 and 9");
        type = static_cast<engine::HapticPreset>(number);
        return;
    }
    const std::string wanted = Lower(json.template get<std::string>());
    for (int i = 0; i < count; ++i) {
        const auto preset = static_cast<engine::HapticPreset>(i);
        if (Lower(std::string(engine::HapticPresetName(preset))) == wanted) {
            type = preset;
            return;
        }
    }
    throw std::invalid_argument("unknown haptic type \"" + json.template get<std::string>() + "\"");
}

}  // namespace

float Audio::Pitch() const {
    if (!(minPitch < maxPitch) && !(maxPitch < minPitch)) return minPitch;
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> range(std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    return range(random);
}

void from_json(const nlohmann::json& json, SoundsAvailabilitySettings& s) {
    ReadAvailability(json, s);
}
void from_json(const nlohmann::ordered_json& json, SoundsAvailabilitySettings& s) {
    ReadAvailability(json, s);
}
void from_json(const nlohmann::json& json, Audio& a) {
    ReadAudio(json, a);
}
void from_json(const nlohmann::ordered_json& json, Audio& a) {
    ReadAudio(json, a);
}
void from_json(const nlohmann::json& json, Music& m) {
    ReadMusic(json, m);
}
void from_json(const nlohmann::ordered_json& json, Music& m) {
    ReadMusic(json, m);
}
void from_json(const nlohmann::json& json, Vibration& v) {
    ReadVibration(json, v);
}
void from_json(const nlohmann::ordered_json& json, Vibration& v) {
    ReadVibration(json, v);
}
void from_json(const nlohmann::json& json, ContinuousVibration& v) {
    ReadContinuous(json, v);
}
void from_json(const nlohmann::ordered_json& json, ContinuousVibration& v) {
    ReadContinuous(json, v);
}
void from_json(const nlohmann::json& json, AdvancedVibration& v) {
    ReadAdvanced(json, v);
}
void from_json(const nlohmann::ordered_json& json, AdvancedVibration& v) {
    ReadAdvanced(json, v);
}
void from_json(const nlohmann::json& json, SoundSettings& s) {
    ReadSettings(json, s);
}
void from_json(const nlohmann::ordered_json& json, SoundSettings& s) {
    ReadSettings(json, s);
}

}  // namespace corvela

namespace engine {
void from_json(const nlohmann::json& json, HapticPreset& type) {
    corvela::ReadPreset(json, type);
}
void from_json(const nlohmann::ordered_json& json, HapticPreset& type) {
    corvela::ReadPreset(json, type);
}
}  // namespace engine
