#pragma once
// The pretend advertisement of development builds: a window naming its placement, with a reward note for
// rewarded ones, a Watch button (the advertisement ran to its end) and a Close button.
#include <memory>
#include <string>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "framework/Advertising/AdWatchResult.h"
#include "framework/Ui/Window.h"

namespace engine {
class Text;
}

namespace corvela {

/// Template "UI/FakeAdWindow"; its buttons run the actions "Watch" and "Cancel". Main thread only.
class FakeAdWindow : public Window {
public:
    FakeAdWindow();

    /// Template: the label that shows the placement.
    std::weak_ptr<engine::Text> placement;
    /// Template: the part shown only for rewarded advertisements.
    engine::GameObject* enableWhenRewarded = nullptr;

    std::string Placement;
    bool IsRewarded = false;
    /// Answered once: by Watch(), or Closed by Cancel() or any other close.
    engine::TaskCompletionSource<AdWatchResult> Tcs;

    /// Answers Watched and closes the window.
    void Watch();
    /// Answers Closed and closes the window.
    void Cancel();

protected:
    void Start() override;
    void BeforeClosing() override;
};

}  // namespace corvela
