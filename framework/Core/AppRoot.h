#pragma once
// The root object of the start scene: when it starts it sets the frame-rate and background policy,
// persists across scene changes and fires StartApp.
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "engine/signals/SignalBus.h"

namespace corvela {

class AppRoot : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&AppRoot::signalBus); }

protected:
    void Start() override;

private:
    std::shared_ptr<engine::SignalBus> signalBus;
};

}  // namespace corvela
