#include "engine/audio/AudioComponents.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/audio/detail/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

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
                   s.SetClip(v.is_null() ? std::string() : v.get<std::string>());
               })
        .Field("group", [](AudioSource& s, const Json& v,
                           const TemplateReferences&) { s.SetGroup(GroupFromName(v.get<std::string>())); })
        .Field("volume",
               [](AudioSource& s, const Json& v, const TemplateReferences&) { s.SetVolume(v.get<float>()); })
        .Field("pitch",
               [](AudioSource& s, const Json& v, const TemplateReferences&) { s.SetPitch(v.get<float>()); })
        .Field("loop",
               [](AudioSource& s, const Json& v, const TemplateReferences&) { s.SetLoop(v.get<bool>()); })
        .Field("playOnAwake", [](AudioSource& s, const Json& v,
                                 const TemplateReferences&) { s.SetPlayOnAwake(v.get<bool>()); })
        .Field("delay",
               [](AudioSource& s, const Json& v, const TemplateReferences&) { s.SetDelay(v.get<float>()); });
}

}  // namespace engine
