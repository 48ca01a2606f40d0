#pragma once
// A window's transition: how it comes on screen and how it leaves.
#include <functional>

#include "engine/core/Component.h"

namespace corvela {

/// Base of the faders. Each call invokes its completion exactly once, after its animation, unless the
/// fader's object is destroyed first; a new fade on the same fader replaces a running one (whose
/// completion is then not invoked).
class UiFader : public engine::Component {
public:
    /// Shows the object; `onFinished` (may be empty) runs when it is fully shown.
    virtual void FadeIn(std::function<void()> onFinished) = 0;
    /// Takes the object off screen; `onFinished` (may be empty) runs when it is gone.
    virtual void FadeOut(std::function<void()> onFinished) = 0;
};

}  // namespace corvela
