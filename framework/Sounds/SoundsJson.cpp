// Reading the sound module's content types from settings assets and component fields.
#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/resources/ContentReader.h"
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

// A missing or empty name means no clip and gives null; a name the library does not know becomes a
// content error at the "clip" value.
std::shared_ptr<const engine::AudioClip> ReadClip(engine::ContentObject& content) {
    const auto clip = content.Find("clip");
    const std::string name = clip ? clip->As<std::string>() : std::string();
    if (name.empty()) return nullptr;
    try {
        return detail::ClipByName(name);
    } catch (const std::invalid_argument& e) {
        // The name was not empty, so `clip` was found and can be used here. The function has no
        // return after this call and relies on Fail not coming back.
        clip->Fail(e.what());
    }
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower has undefined behaviour for negative values,
    // which plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Draws a new pitch on each call, so repeated plays of one sound can differ. The bounds may come
// in either order: 1.2 and 0.8 give the same range as 0.8 and 1.2.
float Audio::Pitch() const {
    // Equal bounds, or a NaN in either one, make both comparisons false; there is then no range to
    // draw from and minPitch is returned as it is.
    if (!(minPitch < maxPitch) && !(maxPitch < minPitch)) return minPitch;
    // Each thread seeds its own generator once, so calls share no state across threads and need no
    // lock.
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> range(std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    return range(random);
}

void ReadContent(engine::ContentObject& content, SoundsAvailabilitySettings& s) {
    content.Field("musicEnabled", s.musicEnabled)
        .Field("soundEnabled", s.soundEnabled)
        .Field("vibrationEnabled", s.vibrationEnabled);
}

void ReadContent(engine::ContentObject& content, Audio& a) {
    a.clip = ReadClip(content);
    content.Field("minPitch", a.minPitch).Field("maxPitch", a.maxPitch).Field("volume", a.volume);
}

void ReadContent(engine::ContentObject& content, Music& m) {
    m.clip = ReadClip(content);
    content.Field("volume", m.volume);
}

void ReadContent(engine::ContentObject& content, Vibration& v) {
    content.Field("intensity", v.intensity).Field("sharpness", v.sharpness);
}

void ReadContent(engine::ContentObject& content, ContinuousVibration& v) {
    // The cast picks the Vibration overload for the two inherited fields; without it this function
    // would call itself without end.
    ReadContent(content, static_cast<Vibration&>(v));
    content.Field("duration", v.duration);
}

// The two platform forms of an advanced pattern are read only as parts of one.
static void ReadContent(engine::ContentObject& content, WaveFormAsset& w) {
    content.Field("pattern", w.pattern).Field("amplitudes", w.amplitudes);
}

static void ReadContent(engine::ContentObject& content, RumbleWaveFormAsset& w) {
    content.Field("pattern", w.pattern)
        .Field("lowFrequency", w.lowFrequency)
        .Field("highFrequency", w.highFrequency);
}

void ReadContent(engine::ContentObject& content, AdvancedVibration& v) {
    content.Field("AHAPFile", v.AHAPFile)
        .Field("waveFormAsset", v.waveFormAsset)
        .Field("rumbleWaveFormAsset", v.rumbleWaveFormAsset);
}

void ReadContent(engine::ContentObject& content, SoundSettings& s) {
    content.Field("iosDefaultSettings", s.iosDefaultSettings)
        .Field("androidDefaultSettings", s.androidDefaultSettings)
        .Field("music", s.music)
        .Field("tap", s.tap)
        .Field("tapVibro", s.tapVibro);
}

}  // namespace corvela

namespace engine {

// Accepts a preset as a number or as a name in any letter case. `type` is written only on success.
// It sits beside HapticPreset in namespace engine, where argument-dependent lookup finds it.
void ReadContent(const ContentValue& content, HapticPreset& type) {
    // Bounds both the number check and the name search, which assume presets numbered from 0
    // without gaps. A new preset needs this raised, and the range in the error text with it.
    constexpr int count = 10;
    if (content.IsNumber()) {
        const auto number = content.As<int>();
        // Checked before the cast, so 9 is accepted while 10 and -1 are reported.
        if (number < 0 || number >= count)
            content.Fail("haptic type " + std::to_string(number) + " is not between 0 and 9");
        type = static_cast<HapticPreset>(number);
        return;
    }
    const auto name = content.As<std::string>();
    const std::string wanted = corvela::Lower(name);
    for (int i = 0; i < count; ++i) {
        const auto preset = static_cast<HapticPreset>(i);
        if (corvela::Lower(std::string(HapticPresetName(preset))) == wanted) {
            type = preset;
            return;
        }
    }
    // Reports the name as it was written, not its lower-case form.
    content.Fail("unknown haptic type \"" + name + "\"");
}

}  // namespace engine
