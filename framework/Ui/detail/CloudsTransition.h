#pragma once
// The scene's cloud transition: an animated object switched on and off through one boolean parameter of
// the animator on its own object. One per scene; CloudsFader finds it.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace corvela {

/// Brings the clouds in and takes them away.
class CloudsTransition final : public engine::Component {
public:
    /// Name of the animator's boolean parameter.
    std::string key = "CloudTransitionFX";

    /// Sets the parameter to true: the clouds come in.
    void Show();
    /// Sets the parameter to false: the clouds go away.
    void Hide();
    /// The animator taken from the object at Awake (null when there is none).
    engine::Animator* Animator() const { return animator.lock().get(); }

protected:
    void Awake() override;

private:
    std::weak_ptr<engine::Animator> animator;
};

}  // namespace corvela
