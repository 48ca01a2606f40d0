#include "engine/graphics/Light.h"

#include "engine/core/Transform.h"

namespace engine {

DirectionalLight Light::Directional() const {
    return {GetTransform().Forward(), colour, intensity};
}

AmbientLight Light::Ambient() const {
    return {ambientSky, ambientGround, ambientIntensity};
}

}  // namespace engine
