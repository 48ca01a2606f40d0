#pragma once
// The transition of windows whose template names none: no animation at all.
#include "framework/Ui/UiFader.h"

namespace corvela {

/// Completes both fades at once.
class DefaultFader final : public UiFader {
public:
    void FadeIn(std::function<void()> onFinished) override;
    void FadeOut(std::function<void()> onFinished) override;
};

}  // namespace corvela
