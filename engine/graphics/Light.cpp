/*
 * Lists the light while it is enabled and packs its fields into the renderer's structs, taking the
 * direction from the transform at each call, so turning the object turns the light.
 */
#include "engine/graphics/Light.h"

#include "engine/core/LiveList.h"
#include "engine/core/Transform.h"

namespace engine {

Light::~Light() {
    LiveList<Light>::Remove(this);
}

void Light::OnEnable() {
    LiveList<Light>::Add(this);
}

void Light::OnDisable() {
    LiveList<Light>::Remove(this);
}

DirectionalLight Light::Directional() const {
    return {GetTransform().Forward(), colour, intensity};
}

AmbientLight Light::Ambient() const {
    return {ambientSky, ambientGround, ambientIntensity};
}

}  // namespace engine
