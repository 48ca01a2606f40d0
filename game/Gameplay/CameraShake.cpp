/*
 * Reads camera shakes from content files. LoadCameraShake fills the type and timing fields, then
 * takes the noise either inline or, when the entry is a string, from a separate file at that path.
 * The reader for the noise itself turns a profile name into noise settings. Unknown keys, unknown
 * profile names and negative times make the load fail.
 */
#include "game/Gameplay/detail/CameraShake.h"

#include <stdexcept>
#include <string>

#include "engine/resources/SettingsAs.h"

namespace game {

std::shared_ptr<const engine::NoiseSettings> CameraNoiseProfileNamed(const std::string& name) {
    // An empty name and "None" both mean no profile, which is a null result and not an error.
    if (name.empty() || name == "None") return nullptr;
    if (name == "Shake6D")
        return std::make_shared<const engine::NoiseSettings>(engine::NoiseSettings::Shake6D());
    throw std::invalid_argument("unknown noise profile \"" + name + "\" (None, Shake6D)");
}

void ReadContent(engine::ContentObject& content, CameraNoise& noise) {
    content.Field("amplitudeGain", noise.amplitudeGain).Field("frequencyGain", noise.frequencyGain);
    // Without this key the noise keeps the profile it already had.
    if (auto profile = content.Find("shakeNoise")) {
        try {
            noise.shakeNoise = CameraNoiseProfileNamed(profile->As<std::string>());
        } catch (const std::invalid_argument& e) {
            // Reports the message against the entry that held the bad name.
            profile->Fail(e.what());
        }
    }
}

CameraShake LoadCameraShake(engine::Resources& resources, std::string_view path) {
    CameraShake shake;
    engine::ReadContentFile(resources, path, [&](const engine::ContentValue& document) {
        engine::ContentObject content(document);
        content.Field("type", shake.type)
            .Field("transitionTime", shake.transitionTime)
            .Field("duration", shake.duration);
        if (auto noise = content.Find("noise")) {
            if (noise->IsString()) {
                // A path to a noise asset: several shakes may share one.
                shake.noise = std::make_shared<const CameraNoise>(
                    engine::LoadSettingsAs<CameraNoise>(resources, noise->As<std::string>()));
            } else {
                shake.noise = std::make_shared<const CameraNoise>(noise->As<CameraNoise>());
            }
        }
        content.RejectUnknownKeys();
        // The negated comparisons also reject NaN: NaN >= 0 is false, so the check fires, whereas
        // a plain "< 0" would let it through.
        if (!(shake.transitionTime >= 0.0f) || !(shake.duration >= 0.0f))
            document.Fail("transitionTime and duration are seconds, not negative");
    });
    return shake;
}

}  // namespace game
