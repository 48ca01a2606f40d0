/*
 * Binds JSON field names to the graphics components, so that content can set them. Plain values
 * are bound by member pointer; colours, nested material fields, object references and noise go
 * through small lambdas that convert the JSON first. The helpers at the top hold the conversions
 * that several fields share or that need more than one step. All of it hangs on one registry call
 * per component type, with the fields chained onto it.
 */
#include "engine/graphics/GraphicsComponents.h"

#include <nlohmann/json_fwd.hpp>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CameraBrainComponent.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/VirtualCameraComponent.h"
#include "engine/graphics/detail/GraphicsJson.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Turns a pointer to a colour member into a field setter. The lambda holds the pointer by value,
// so it stays usable after this function has returned, whichever component it is later applied to.
template <class T>
auto Colour4(glm::vec4 T::*member) {
    return [member](T& c, const Json& v, const TemplateReferences&) { c.*member = detail::ReadColour(v); };
}

// The three-channel counterpart, for colours whose member has no alpha.
template <class T>
auto Colour3(glm::vec3 T::*member) {
    return [member](T& c, const Json& v, const TemplateReferences&) { c.*member = detail::ReadColour3(v); };
}

// Resolves a reference to another object's transform through `refs`. The target starts as null, so
// that is what the caller passes on if the reader assigns nothing.
Transform* ReadTransform(const Json& value, const TemplateReferences& refs) {
    Transform* target = nullptr;
    FieldReader<Transform*>::Read(ContentValue(value, ""), target, refs);
    return target;
}

// Null removes the camera's noise, and an object sets it from its keys. Keys left out take the
// values below: {"amplitudeGain": 2} gives Shake6D with amplitude 2, frequency 1 and seed 0.
void ReadNoise(VirtualCameraComponent& camera, const Json& json) {
    const ContentValue value(json, "");
    if (value.IsNull()) {
        camera.RemoveNoise();
        return;
    }
    if (!value.IsObject()) value.Fail("noise is an object {\"profile\": \"Shake6D\", ...} or null");
    std::string profile = "Shake6D";
    float amplitude = 1.0f;
    float frequency = 1.0f;
    std::uint32_t seed = 0;
    ContentObject noise(value);
    // Every key is read and unknown ones are rejected before AddNoise runs, so an object refused
    // here leaves the camera's noise as it was.
    noise.Field("profile", profile)
        .Field("amplitudeGain", amplitude)
        .Field("frequencyGain", frequency)
        .Field("seed", seed)
        .RejectUnknownKeys();
    camera.AddNoise(detail::NoiseProfileNamed(profile), amplitude, frequency, seed);
}

}  // namespace

void RegisterGraphicsComponents(ComponentRegistry& registry) {
    // The material's fields need lambdas because a pointer to a MeshRenderer member cannot reach
    // into the nested material struct.
    registry.Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", [](MeshRenderer& c, const Json& v,
                          const TemplateReferences&) { c.SetMesh(detail::ReadMeshDesc(v)); })
        .Field("colour", [](MeshRenderer& c, const Json& v,
                            const TemplateReferences&) { c.material.colour = detail::ReadColour(v); })
        .Field("vertexColours",
               [](MeshRenderer& c, const Json& v, const TemplateReferences&) {
                   c.material.vertexColour = ContentValue(v, "").As<bool>();
               })
        .Field("rim", [](MeshRenderer& c, const Json& v,
                         const TemplateReferences&) { c.material.rim = ContentValue(v, "").As<float>(); })
        .Field("rimColour", [](MeshRenderer& c, const Json& v,
                               const TemplateReferences&) { c.material.rimColour = detail::ReadColour3(v); })
        .Field("gloss", [](MeshRenderer& c, const Json& v,
                           const TemplateReferences&) { c.material.gloss = ContentValue(v, "").As<float>(); })
        .Field("castShadow", &MeshRenderer::castShadow)
        .Field("shadowGround", [](MeshRenderer& c, const Json& v, const TemplateReferences&) {
            // Null clears the height, which puts the blob at the mesh's lowest point. A number, 0
            // included, fixes the ground at that world y.
            c.shadowGround = ContentValue(v, "").IsNull()
                                 ? std::nullopt
                                 : std::optional<float>(ContentValue(v, "").As<float>());
        });

    // shadowColour is the one colour here read with four channels, since its alpha sets how dark
    // the blob is.
    registry.Register<Light>("Light")
        .Field("colour", Colour3(&Light::colour))
        .Field("intensity", &Light::intensity)
        .Field("ambientSky", Colour3(&Light::ambientSky))
        .Field("ambientGround", Colour3(&Light::ambientGround))
        .Field("ambientIntensity", &Light::ambientIntensity)
        .Field("shadowColour", Colour4(&Light::shadowColour));

    // The pixel size is no content field: SceneRenderer sets it, and the aspect follows from it.
    // Fog stays off until content puts fogEnd above fogStart, as both start at 0.
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundTop", Colour3(&Camera::backgroundTop))
        .Field("backgroundBottom", Colour3(&Camera::backgroundBottom))
        .Field("fogColour", Colour3(&Camera::fogColour))
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);

    // follow and lookAt are the fields that use the references, as they point at other objects.
    // priority goes through its setter instead of a member.
    registry.Register<VirtualCameraComponent>("VirtualCameraComponent")
        .Field("priority", &VirtualCameraComponent::SetPriority)
        .Field("follow", [](VirtualCameraComponent& c, const Json& v,
                            const TemplateReferences& refs) { c.SetFollow(ReadTransform(v, refs)); })
        .Field("lookAt", [](VirtualCameraComponent& c, const Json& v,
                            const TemplateReferences& refs) { c.SetLookAt(ReadTransform(v, refs)); })
        .Field("followOffset", &VirtualCameraComponent::followOffset)
        .Field("lookAtOffset", &VirtualCameraComponent::lookAtOffset)
        .Field("fieldOfView", &VirtualCameraComponent::fieldOfView)
        .Field("nearClip", &VirtualCameraComponent::nearClip)
        .Field("farClip", &VirtualCameraComponent::farClip)
        .Field("noise",
               [](VirtualCameraComponent& c, const Json& v, const TemplateReferences&) { ReadNoise(c, v); });

    // The blend lives in the component's private brain, so it is handed over through the setter.
    registry.Register<CameraBrainComponent>("CameraBrainComponent")
        .Field("defaultBlend", [](CameraBrainComponent& c, const Json& v,
                                  const TemplateReferences&) { c.SetDefaultBlend(detail::ReadBlend(v)); })
        .Field("ignoreTimeScale", &CameraBrainComponent::ignoreTimeScale);
}

}  // namespace engine
