#pragma once
// A prop that takes a new colour for good when something passes through its trigger.
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"

namespace game {

/// On the object with the trigger: the first entering collider sets `meshRenderer`'s material to
/// `coloredMateral` and disables every collider in `colliders`. Main thread only.
class ItemsColorChanger final : public engine::Component {
public:
    /// Set in content.
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::Material coloredMateral;
    std::vector<engine::Collider*> colliders;

    /// True once coloured.
    bool IsColored() const { return colored; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool colored = false;
};

}  // namespace game
