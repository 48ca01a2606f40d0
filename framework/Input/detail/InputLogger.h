#pragma once
// A diagnosis component: logs the pointer events of the input provider, chosen by its flags.
#include <memory>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/core/Component.h"
#include "engine/di/Inject.h"
#include "framework/Input/IInputProvider.h"

namespace orvane {

/// Logs taps, pointer and drag events from when it starts. Main thread only.
class InputLogger final : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&InputLogger::provider); }

    bool logTap = false;
    /// Pointer down and up (and moves with logPointerMove).
    bool logPointer = false;
    bool logPointerMove = false;
    /// Drag start and end (and every step with logDragMove).
    bool logDrag = false;
    bool logDragMove = false;

protected:
    void Start() override;

private:
    std::shared_ptr<IInputProvider> provider;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace orvane
