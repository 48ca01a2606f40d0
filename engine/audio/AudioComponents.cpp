/*
 * Connects the fields of an "AudioSource" entry in content files to the component's setters.
 * Numbers and flags go straight to a setter, so the limits enforced there hold for content too.
 * The clip and group need a conversion from JSON first.
 */
#include "engine/audio/AudioComponents.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

#include "engine/audio/detail/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Compares with the names from GroupParameter, which the mixer also uses to look up a group's
// level, so content and mixer share one spelling. The match is case-sensitive.
AudioGroup GroupFromName(const std::string& name) {
    if (name == GroupParameter(AudioGroup::Sound)) return AudioGroup::Sound;
    if (name == GroupParameter(AudioGroup::Music)) return AudioGroup::Music;
    throw std::invalid_argument("unknown mixer group \"" + name + "\" (\"sound\" or \"music\")");
}

}  // namespace

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip",
               [](AudioSource& s, const Json& v, const TemplateReferences&) {
                   // A JSON null becomes an empty name, which SetClip takes as "no clip"; any
                   // other unknown name makes it throw.
                   s.SetClip(ContentValue(v, "").IsNull() ? std::string()
                                                          : ContentValue(v, "").As<std::string>());
               })
        .Field("group",
               [](AudioSource& s, const Json& v, const TemplateReferences&) {
                   s.SetGroup(GroupFromName(ContentValue(v, "").As<std::string>()));
               })
        .Field("volume", &AudioSource::SetVolume)
        .Field("pitch", &AudioSource::SetPitch)
        .Field("loop", &AudioSource::SetLoop)
        .Field("playOnAwake", &AudioSource::SetPlayOnAwake)
        .Field("delay", &AudioSource::SetDelay);
}

}  // namespace engine
