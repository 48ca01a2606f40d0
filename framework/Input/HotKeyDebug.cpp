#include "framework/Input/HotKeyDebug.h"

#include "framework/Core/ModuleTypes.h"

namespace orvane {

bool HotKeyDebug::PollsEveryFrame() {
    return corvela::CompiledBuildType() == corvela::BuildType::Debug;
}

void HotKeyDebug::RegisterAction(std::shared_ptr<DebugAction> action) {
    action->Attach(inputSystem, container.get());
    actions.push_back(std::move(action));
}

void HotKeyDebug::UpdateActions() {
    // An action may register another one (or trigger a reload): walk a copy.
    const auto current = actions;
    for (const auto& action : current) {
        if (action->IsTriggered()) action->Action();
    }
}

void HotKeyDebug::Tick() {
    if (PollsEveryFrame()) UpdateActions();
}

}  // namespace orvane
