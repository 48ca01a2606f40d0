#pragma once
// An on/off switch: a click flips it (unless its group forbids switching the last one off), its graphic
// (a check mark) is enabled only while it is on, and every change raises onValueChanged with the new
// value. Members of a ToggleGroup are exclusive. Main thread only.
#include <functional>
#include <memory>

#include "detail/Selectable.h"
#include "engine/base/Subscription.h"
#include "engine/core/Event.h"

namespace engine {

class Graphic;
class ToggleGroup;

/// A two-state UI switch.
class Toggle final : public Selectable {
public:
    Toggle() = default;

    bool IsOn() const { return isOn; }
    /// Sets the value, updates the graphic and the group, and raises onValueChanged when it changed.
    void SetIsOn(bool value);
    /// As SetIsOn without raising onValueChanged (the group still switches the others off, notifying them).
    void SetIsOnWithoutNotify(bool value);
    /// Calls `handler(isOn)` on every change until the subscription goes away.
    Subscription OnValueChanged(std::function<void(bool)> handler) {
        return valueChanged.Subscribe(std::move(handler));
    }

    /// The graphic shown while on (enabled/disabled with the value); may be null.
    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* graphic);
    /// The exclusive group this toggle belongs to, or nullptr.
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);

    /// Flips the value when active and interactable.
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify, bool fromGroup);
    void UpdateGraphic() const;

    bool isOn = false;
    std::weak_ptr<Graphic> graphic;
    std::weak_ptr<ToggleGroup> group;
    Event<bool> valueChanged;
};

}  // namespace engine
