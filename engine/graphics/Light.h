#pragma once
// The scene's key light and ambient: a directional light shining along its object's forward (+Z), the
// hemispheric ambient and the colour of blob shadows. The SceneRenderer uses the active and enabled Light
// that went live first; further ones are ignored. Main thread only.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/FrameData.h"

namespace engine {

/// Directional key light plus ambient settings.
class Light final : public Component {
public:
    /// sRGB colour of the key light.
    glm::vec3 colour{1.0f, 0.95f, 0.85f};
    /// Multiplies the key light's colour.
    float intensity = 1.0f;
    /// Ambient from above (sky) and below (ground), sRGB, scaled by ambientIntensity.
    glm::vec3 ambientSky{0.62f, 0.68f, 0.80f};
    glm::vec3 ambientGround{0.42f, 0.40f, 0.42f};
    float ambientIntensity = 0.55f;
    /// Blob shadow colour (sRGB); alpha is the darkness right under a grounded caster.
    glm::vec4 shadowColour{0.20f, 0.21f, 0.32f, 0.42f};

    /// The key light as the renderer takes it: direction is the object's world forward.
    DirectionalLight Directional() const;
    /// The ambient as the renderer takes it.
    AmbientLight Ambient() const;

    ~Light() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
