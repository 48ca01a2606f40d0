#include "engine/fx/FxComponents.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/fx/ParticleSystemComponent.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterFxComponents(ComponentRegistry& registry) {
    using Json = nlohmann::ordered_json;
    using C = ParticleSystemComponent;
    registry.Register<C>("ParticleSystem")
        .Field("preset",
               [](C& c, const Json& v, const TemplateReferences&) { c.SetPreset(v.get<std::string>()); })
        .Field("desc",
               [](C& c, const Json& v, const TemplateReferences&) {
                   // Round-trips through text: descriptions read plain JSON, content arrives ordered.
                   c.SetOverrides(nlohmann::json::parse(v.dump()));
               })
        .Field("playOnAwake",
               [](C& c, const Json& v, const TemplateReferences&) { c.SetPlayOnAwake(v.get<bool>()); })
        .Field("worldSpace",
               [](C& c, const Json& v, const TemplateReferences&) { c.SetWorldSpace(v.get<bool>()); });
}

}  // namespace engine
