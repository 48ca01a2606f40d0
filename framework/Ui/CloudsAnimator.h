#pragma once
// The animation of the cloud transition: puffs of cloud (the object's children with a RectTransform)
// slide in from both sides until they cover the screen while its boolean parameter is true, and slide
// back out when it turns false. Each puff's authored anchored position is where it covers the screen;
// it waits `travel` canvas units further out on its own side (left of the centre goes left). The object's
// CanvasGroup (added when missing) fades with them and blocks the pointer while the clouds are in.
// Unscaled time, so a paused game still gets its transition. Main thread only.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace corvela {

/// Drives the cloud puffs from one boolean parameter.
class CloudsAnimator final : public engine::Component {
public:
    /// Name of the boolean parameter that brings the clouds in.
    std::string parameter = "CloudTransitionFX";
    /// Seconds the puffs take to come in or go out (unscaled).
    float coverDuration = 0.45f;
    /// Canvas units a puff waits beyond its covering place.
    float travel = 1400.0f;

    /// Sets the boolean parameter `name`; names other than `parameter` are ignored with a warning.
    void SetBool(std::string_view name, bool value);
    /// The parameter's value (false for other names).
    bool GetBool(std::string_view name) const;
    /// True once the puffs have fully come in and the parameter is still true.
    bool IsCovering() const { return covering; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Animate(bool in);

    struct Puff {
        std::weak_ptr<engine::GameObject> object;
        glm::vec2 in{0.0f};
        glm::vec2 out{0.0f};
    };
    std::vector<Puff> puffs;
    bool value = false;
    bool covering = false;
    bool warned = false;
};

}  // namespace corvela
