#include "framework/Ads.Fake/FakeAdWindow.h"

#include "engine/ui/Text.h"

namespace corvela {

FakeAdWindow::FakeAdWindow() {
    RegisterAction("Watch", [this] { Watch(); });
    RegisterAction("Cancel", [this] { Cancel(); });
}

void FakeAdWindow::Start() {
    Window::Start();
    if (auto label = placement.lock()) label->SetText(Placement);
    if (enableWhenRewarded) enableWhenRewarded->SetActive(IsRewarded);
}

void FakeAdWindow::Watch() {
    Tcs.TrySetResult(AdWatchResult::Watched);
    Close();
}

void FakeAdWindow::Cancel() {
    Tcs.TrySetResult(AdWatchResult::Closed);
    Close();
}

// A window closed any other way (its own Close action, ForceCloseAd) must still answer, or the
// advertiser would keep the game muted and the level flow waiting.
void FakeAdWindow::BeforeClosing() {
    Window::BeforeClosing();
    Tcs.TrySetResult(AdWatchResult::Closed);
}

}  // namespace corvela
