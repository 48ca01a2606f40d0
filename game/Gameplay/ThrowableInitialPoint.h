#pragma once
// The throw origin of a level area: where each new pickable is placed.
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Fwd.h"
#include "engine/di/Inject.h"
#include "engine/di/Registration.h"

namespace game {

/// An empty marker and an injectable view: once injected and awake it binds itself in its container
/// (withdrawn again when destroyed), so services reach it through a lazy handle.
class ThrowableInitialPoint final : public engine::Component {
public:
    static auto Inject() {
        return engine::di::Members(engine::di::Optional(&ThrowableInitialPoint::container));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::di::Container> container;
    engine::di::Registration registration;
};

}  // namespace game
