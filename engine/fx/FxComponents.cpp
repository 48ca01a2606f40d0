/*
 * Maps the JSON fields of a content file's particle system onto the component's setters. The
 * "preset" and "desc" setters each rebuild from the stored pair of both, so a valid pair gives the
 * same final description whichever field is read first.
 */
#include "engine/fx/FxComponents.h"

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/fx/ParticleSystemComponent.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterFxComponents(ComponentRegistry& registry) {
    using Json = nlohmann::ordered_json;
    using C = ParticleSystemComponent;
    registry.Register<C>("ParticleSystem")
        .Field("preset",
               [](C& c, const Json& v, const TemplateReferences&) { c.SetPreset(RawJsonAs<std::string>(v)); })
        .Field("desc", [](C& c, const Json& v, const TemplateReferences&) { c.SetOverrides(v); })
        .Field("playOnAwake",
               [](C& c, const Json& v, const TemplateReferences&) { c.SetPlayOnAwake(RawJsonAs<bool>(v)); })
        .Field("worldSpace",
               [](C& c, const Json& v, const TemplateReferences&) { c.SetWorldSpace(RawJsonAs<bool>(v)); });
}

}  // namespace engine
