/*
 * Keeps the levels in decibels in a small table and turns them into linear gain only when
 * GroupGain asks. SetFloat is the one way to change a level: it finds the row, clamps and stores
 * the value, then tells the listener, which can read the new gains back.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

float AudioMixer::DecibelsToLinear(float decibels) {
    if (std::isnan(decibels) || decibels <= SilentDecibels) return 0.0f;
    if (decibels >= MaxDecibels) return 1.0f;
    // Every 20 dB is a factor of ten: -20 dB gives 0.1 and -40 dB gives 0.01.
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer::AudioMixer() : parameters{{"master", 0.0f}, {"music", 0.0f}, {"sound", 0.0f}} {}

AudioMixer::Parameter* AudioMixer::Find(std::string_view name) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const Parameter& p) { return p.name == name; });
    return it == parameters.end() ? nullptr : &*it;
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    // The cast only reuses the search; the other overload modifies nothing, and the result is
    // const again here.
    return const_cast<AudioMixer*>(this)->Find(name);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    Parameter* parameter = Find(name);
    if (parameter == nullptr) {
        Log::WarningF("<color=yellow>AudioMixer has no exposed parameter '{}'</color>", name);
        return false;
    }
    if (std::isnan(decibels)) {
        Log::WarningF("<color=yellow>AudioMixer parameter '{}' cannot be set to NaN</color>", name);
        return false;
    }
    parameter->decibels = std::clamp(decibels, SilentDecibels, MaxDecibels);
    // Runs after the store so that a listener calling GroupGain sees the new level. It also runs
    // when the value is unchanged.
    if (changed) changed();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* parameter = Find(name);
    if (parameter == nullptr) return false;
    value = parameter->decibels;
    return true;
}

std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    for (const Parameter& p : parameters) names.push_back(p.name);
    return names;
}

float AudioMixer::GroupGain(AudioGroup group) const {
    // The lookups are dereferenced unchecked: the constructor creates the rows and nothing removes
    // them. With master and music both at -20 dB, music gets 0.1 × 0.1 = 0.01.
    return DecibelsToLinear(Find("master")->decibels) *
           DecibelsToLinear(Find(GroupParameter(group))->decibels);
}

void AudioMixer::SetChangeListener(std::function<void()> listener) {
    changed = std::move(listener);
}

}  // namespace engine
