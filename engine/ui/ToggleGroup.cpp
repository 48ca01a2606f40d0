/*
 * Holds weak references to member toggles and switches the others off when one turns on.
 * Registration order decides which member Start picks. Walks that call Set go through Lock, which
 * holds owning copies; the queries build on Toggles, whose raw pointers are good only while the
 * members live.
 */
#include "engine/ui/detail/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
    // Removing first keeps a toggle in the list once; registering it again moves it to the end.
    Unregister(toggle);
    toggles.push_back(WeakFrom(toggle));
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles, [&toggle](const std::weak_ptr<Toggle>& weak) {
        auto t = weak.lock();
        return !t || t->IsDestroyed() || t.get() == &toggle;
    });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const auto& weak : toggles) {
        if (auto t = weak.lock(); t && !t->IsDestroyed()) live.push_back(t.get());
    }
    return live;
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto members = Toggles();
    return std::any_of(members.begin(), members.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = Toggles();
    std::erase_if(on, [](const Toggle* t) { return !t->IsOn(); });
    return on;
}

namespace {
/// Owning copies: a value-changed handler may destroy members while the group walks them.
std::vector<std::shared_ptr<Toggle>> Lock(const std::vector<std::weak_ptr<Toggle>>& toggles) {
    std::vector<std::shared_ptr<Toggle>> live;
    for (const auto& weak : toggles) {
        if (auto t = weak.lock()) live.push_back(std::move(t));
    }
    return live;
}
}  // namespace

void ToggleGroup::SetAllTogglesOff() {
    for (const auto& t : Lock(toggles)) {
        // Tested at each step, because a handler run for an earlier member may have destroyed this
        // one; the owning copy only keeps its memory valid.
        if (!t->IsDestroyed()) t->Set(false, true, true);
    }
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (const auto& t : Lock(toggles)) {
        if (t.get() != &toggle && !t->IsDestroyed() && t->IsOn()) t->Set(false, true, true);
    }
}

void ToggleGroup::Start() {
    // With no member on, the first live one in registration order is switched on and notifies; an
    // empty group is left alone.
    if (allowSwitchOff || AnyTogglesOn()) return;
    const auto members = Toggles();
    if (!members.empty()) members.front()->SetIsOn(true);
}

}  // namespace engine
