#pragma once
// A short message that closes itself after `lifetime` seconds of unscaled time (so also while the game is
// paused). A second pop-up with the same text as one already on screen removes itself at once.
#include <memory>

#include "InfoPopUpOptions.h"
#include "framework/Ui/WindowWithOptions.h"

namespace engine {
class Text;
}

namespace corvela {

/// A self-closing message pop-up.
class InfoPopUp : public WindowWithOptions<InfoPopUpOptions> {
public:
    /// The label that shows the message.
    std::weak_ptr<engine::Text> text;
    /// Seconds (unscaled) the pop-up stays before closing itself.
    float lifetime = 3.0f;

    bool IsPopup() const override { return true; }
    /// Removes this pop-up if another one shows the same text; else shows the text and starts the lifetime.
    void Prepare() override;
    /// The text shown now (empty before Prepare).
    std::string ShownText() const;

protected:
    void OnDestroy() override;
};

}  // namespace corvela
