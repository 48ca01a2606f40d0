#pragma once
// Markers for authored objects that exist only while editing, or that outlive scene changes.
#include "engine/core/Component.h"

namespace corvela {

/// Deactivates its object when created: authoring helpers that the running game must not show.
class DisableOnPlayMode final : public engine::Component {
protected:
    void Awake() override;
};

/// Moves its object to the persistent scene when created, so scene changes keep it.
class PersistentOnPlayMode final : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace corvela
