#pragma once
// Opens a window of type T when the button on its own object is clicked. Subclasses may supply the
// options to open it with. Main thread only.
#include <concepts>
#include <memory>

#include "engine/base/Subscription.h"
#include "engine/core/GameObject.h"
#include "engine/di/Inject.h"
#include "engine/ui/Button.h"
#include "framework/Ui/UiBuilder.h"
#include "framework/Ui/Window.h"

namespace corvela {

/// A button's companion that opens a T.
template <class T>
requires std::derived_from<T, Window>
class WindowOpener : public engine::Component {
public:
    static auto Inject() { return engine::di::Members(&WindowOpener::builder); }

    /// The builder windows are opened through (injected).
    const std::shared_ptr<UiBuilder>& Builder() const { return builder; }
    /// Options to open the window with; null (default) opens it without options.
    virtual std::shared_ptr<IWindowOptions> Options() const { return nullptr; }

protected:
    void Start() override {
        if (auto* button = GetComponent<engine::Button>()) click = button->OnClick([this] { Open(); });
    }

private:
    void Open() {
        if (!builder) return;
        if (auto options = Options()) {
            builder->template CreateWindowWithOptions<T>(options, UiRootType::Local, false);
        } else {
            builder->template CreateWindow<T>(UiRootType::Local, nullptr, false);
        }
    }

    std::shared_ptr<UiBuilder> builder;
    engine::Subscription click;
};

}  // namespace corvela
