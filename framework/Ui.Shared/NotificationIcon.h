#pragma once
// A badge that shows the sum of several named counts (new items per tab, say) and pops in and out as the
// sum becomes non-zero or zero. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace corvela {

/// A counting badge; its label is the first Text among its children.
class NotificationIcon final : public engine::Component {
public:
    /// Sets the count under `key` (replacing its earlier one) and shows the sum: the badge grows in when the
    /// sum becomes non-zero and shrinks away (staying active) when it becomes 0.
    void Set(const std::string& key, int val);
    /// The sum of every count.
    int Value() const { return value; }
    /// Set("_", v).
    void SetValue(int v) { Set("_", v); }
    /// Marks the badge hidden without animating it.
    void QuickHide() { currentValue = false; }
    /// True while the badge counts as shown.
    bool IsShown() const { return currentValue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateView(bool visible, const std::string& label);

    engine::Text* text = nullptr;
    bool currentValue = false;
    int value = 0;
    std::vector<std::pair<std::string, int>> values;
};

}  // namespace corvela
