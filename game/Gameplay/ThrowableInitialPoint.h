#pragma once
// The throw origin of a level area: where each new pickable is placed.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/Inject.h"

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
    std::optional<engine::di::Binder<ThrowableInitialPoint>> registration;
};

}  // namespace game
