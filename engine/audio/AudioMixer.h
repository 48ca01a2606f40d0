#pragma once
// The audio mixer: exposed level parameters in decibels, looked up by name, as the sound settings drive
// them ("music" and "sound" at 0 dB when on and −80 dB when off) plus "master" over both groups.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "detail/AudioGroup.h"

namespace engine {

/// Named decibel parameters "master", "music" and "sound", and the linear gains they give. Main thread only.
class AudioMixer {
public:
    /// Decibels at or below which a parameter is silent.
    static constexpr float SilentDecibels = -80.0f;
    /// Highest level a parameter takes: full scale; the mixer never amplifies, so nothing it passes clips.
    static constexpr float MaxDecibels = 0.0f;

    /// 10^(dB/20), with −80 dB and below (and NaN) exactly 0 and anything above 0 dB exactly 1.
    static float DecibelsToLinear(float decibels);

    AudioMixer();

    /// Sets parameter `name` to `decibels`, kept within [−80, 0]. Returns false, logs a warning and changes
    /// nothing when no parameter has that name or the value is NaN.
    bool SetFloat(std::string_view name, float decibels);
    /// Writes the parameter's current decibels to `value`; false (and `value` untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;
    /// Names of the exposed parameters.
    std::vector<std::string> ParameterNames() const;

    /// Linear gain of a group: its own parameter times "master".
    float GroupGain(AudioGroup group) const;

    /// Called after every accepted SetFloat (one listener; an empty function removes it). The audio
    /// system uses it to pass new levels to the backend at once.
    void SetChangeListener(std::function<void()> listener);

private:
    struct Parameter {
        std::string name;
        float decibels;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;

    std::vector<Parameter> parameters;
    std::function<void()> changed;
};

}  // namespace engine
