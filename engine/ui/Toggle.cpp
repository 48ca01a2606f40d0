/*
 * An on/off switch that enables its graphic while on and can belong to a group that limits which
 * toggles are on. Clicks and setters go through Set, which asks the group before switching off,
 * then updates the graphic, the group and the listeners in that order. Membership follows
 * enabling: OnEnable registers and OnDisable unregisters.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/detail/Graphic.h"
#include "engine/ui/detail/ToggleGroup.h"

namespace engine {

Graphic* Toggle::GetGraphic() const {
    auto g = graphic.lock();
    return g && !g->IsDestroyed() ? g.get() : nullptr;
}

void Toggle::SetGraphic(Graphic* value) {
    graphic = value != nullptr ? WeakFrom(*value) : std::weak_ptr<Graphic>();
    UpdateGraphic();
}

ToggleGroup* Toggle::Group() const {
    auto g = group.lock();
    return g && !g->IsDestroyed() ? g.get() : nullptr;
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = Group()) old->Unregister(*this);
    group = value != nullptr ? WeakFrom(*value) : std::weak_ptr<ToggleGroup>();
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (value != nullptr && IsActiveAndEnabled()) {
        value->Register(*this);
        if (isOn) value->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true, false);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false, false);
}

void Toggle::Set(bool value, bool notify, bool fromGroup) {
    if (value == isOn) return;
    ToggleGroup* g = IsActiveAndEnabled() ? Group() : nullptr;
    // A group that is itself inactive neither blocks switching off nor hears about switching on.
    if (g != nullptr && !g->IsActiveAndEnabled()) g = nullptr;
    if (!value && !fromGroup && g != nullptr && !g->AllowSwitchOff()) {
        // The group keeps one toggle on: this one may go off only while another is on.
        bool otherOn = false;
        for (Toggle* member : g->Toggles()) otherOn = otherOn || (member != this && member->isOn);
        if (!otherOn) return;
    }
    // Stored before anyone is told, so a nested call with the same value returns at the top.
    isOn = value;
    UpdateGraphic();
    if (value && g != nullptr) g->NotifyToggleOn(*this);
    if (notify) valueChanged.Raise(isOn);
}

void Toggle::UpdateGraphic() const {
    if (Graphic* g = GetGraphic()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    // The group may refuse this, leaving the last toggle that is on as it was.
    SetIsOn(!isOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = Group()) {
        g->Register(*this);
        if (isOn && g->IsActiveAndEnabled()) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = Group()) g->Unregister(*this);
}

}  // namespace engine
